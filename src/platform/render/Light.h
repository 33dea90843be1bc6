#pragma once
// A light at its object's world pose: a directional light is the sun (the first shown one wins),
// a spot light is a projector (headlights). Directions follow the object's forward (+z).
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace lh {

class Renderer;

enum class LightType { Directional, Spot };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.2f;
  ShadowMode shadows = ShadowMode::Hard;  // directional only
  float shadowStrength = 0.9f;
  float range = 30.0f;      // spot only, metres
  float spotAngle = 45.0f;  // spot only, full cone in degrees

  ~Light() override;
  void awake() override;
  void onDestroy() override;

 private:
  friend class RenderSystem;
  void syncTo(Renderer& renderer, bool& sunTaken);
  void release();

  ProjectorHandle projector_;
};

}  // namespace lh
