#pragma once
// Rain around the camera: falling streaks drawn by the renderer in one instanced pass (two with
// splashes on the ground), and the sound of rain on the sound source of the same object, both
// following `intensity` from 0 (dry) to 1 (the heaviest shower). Disabling the component (a
// tunnel) or hiding its object stops both at once; the intensity is kept for when it returns.
// The object is meant to follow the camera, so the streaks slant as the camera drives into them.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {

class AudioSource;
class ComponentRegistry;
struct RainDesc;

class RainEffect : public Component {
 public:
  float intensity = 0.0f;         // 0 dry .. 1
  int maxStreaks = 6000;          // streaks at intensity 1
  float radius = 16.0f;           // metres of rain around the camera
  float height = 12.0f;           // metres of the box the drops fall through
  float fallSpeed = 9.0f;         // m/s, a raindrop's terminal speed
  glm::vec3 wind{1.2f, 0, 0.6f};  // m/s
  float clearance = 2.5f;         // metres around the camera kept clear (the cab's inside)
  bool splashes = true;
  std::vector<std::string> groundLayers{"Road", "Terrain"};  // what the splashes land on
  float volume = 0.8f;                                       // of the rain sound at intensity 1

  // The description the renderer draws this frame (intensity 0 while not live).
  RainDesc describe() const;

  void awake() override;
  void onEnable() override;
  void lateUpdate() override;
  void onDisable() override;

 private:
  void trackMotion();
  void findGround();
  void playSound();

  float time_ = 0.0f;
  glm::vec3 lastPosition_{0.0f};
  glm::vec3 velocity_{0.0f};
  bool tracking_ = false;
  float groundHeight_ = 0.0f;
  bool groundFound_ = false;
  float untilGroundCheck_ = 0.0f;
  Ref<AudioSource> sound_;
};

void registerWeatherFxComponents(ComponentRegistry& registry);

}  // namespace lh
