#pragma once
// The customisation preview's camera, on "Assets/TruckDetail/Camera": circles the display copy
// of the truck, turned by dragging on the preview picture (PreviewDrag) and zoomed by two
// fingers or the mouse wheel, and turns slowly on its own while nobody touches it, as a
// showroom's turntable does. It draws into a picture of its own under a studio light of its own,
// so the truck shows lit by day and by night (StudioLight). It runs in real time: the menu stops game time.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "garage/StudioLight.h"
#include "platform/render/RenderTypes.h"

#include <optional>

namespace lh {
class Camera;
}

namespace lh::garage {

class PreviewCamera : public lh::Component {
 public:
  lh::Ref<lh::GameObject> target;  // the display copy
  float yaw = -35.0f;              // degrees around the truck; 0 looks at its front
  float pitch = 14.0f;             // degrees above the horizon
  float distance = 15.0f;          // metres from the look-at point
  float minPitch = 2.0f, maxPitch = 45.0f;
  float minDistance = 9.0f, maxDistance = 24.0f;
  float degreesPerPixel = 0.3f;        // drag
  float metresPerNotch = 1.5f;         // mouse wheel
  float idleTurn = 8.0f;               // degrees per second while untouched
  float idleAfter = 3.0f;              // seconds without a touch before it turns on its own
  glm::vec3 lookAt{0.0f, 1.5f, 0.5f};  // in the target's frame
  glm::ivec2 pictureSize{1280, 800};

  // The picture the camera draws into (none without a renderer).
  lh::TextureHandle picture() const { return picture_; }
  // A drag of so many screen pixels (x right, y up) turns the view.
  void orbitBy(glm::vec2 pixels);
  // Positive comes closer.
  void zoomBy(float metres);

  void awake() override;
  void lateUpdate() override;
  void onPreRender(lh::Camera& camera) override;
  void onPostRender(lh::Camera& camera) override;
  void onDestroy() override;

 private:
  void place();

  lh::TextureHandle picture_;
  float sinceTouch_ = 1e9f;
  std::optional<StudioLight> studio_;  // while this camera renders
};

}  // namespace lh::garage
