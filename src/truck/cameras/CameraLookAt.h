#pragma once
// The trackside view (view 2 of the main camera's VehicleCamera): the camera stands by the road
// ahead of the truck, turns to follow it, zooms with the distance, and once the truck is more
// than 150 units away jumps about 110 units ahead of it again.
#include "platform/core/Ref.h"
#include "platform/vehicle/VehicleCamera.h"

namespace lh {
class Camera;
}

namespace lh::truck {

class CameraLookAt : public lh::VehicleCameraView {
 public:
  float damping = 6;  // turning rate, per second
  lh::Ref<lh::Camera> m_camera;
  float m_fov = 60;  // the field of view before the view became active
  float dist = 0;    // camera to truck, measured at the end of each update

  void Initialize(lh::GameObject& self) override;
  void OnActivate(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset) override;
  void Update(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset,
              float z) override;
  void OnDeactivate(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset) override;

 private:
  void jumpAhead(lh::GameObject& self, const lh::GameObject& target, glm::vec3 lookAt);
};

}  // namespace lh::truck
