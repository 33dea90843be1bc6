#pragma once
// The cab view (view 0 of the main camera's VehicleCamera): the camera sits at the driver's eye
// point "CameraPos/1" and may look around a little. While it is the active view the dashboard,
// the sounds, the lights and the render layers take their cab settings (CabSettings.cpp); they
// hold exactly while it is active.
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicle/VehicleCamera.h"

namespace lh {
class Camera;
class HoldButton;
}  // namespace lh

namespace lh::truck {

class CameraAttachTo : public lh::VehicleCameraView {
 public:
  lh::Ref<lh::GameObject> attachTarget;  // the driver's eye point
  bool isEditor = false;
  lh::Touch t;                        // the touch used this frame
  lh::Ref<lh::HoldButton> orbitArea;  // "UI/OrBitArea"
  float m_orbitX = 0;                 // look-around yaw, -7 to 15 degrees
  float m_orbitY = 0;                 // look-around pitch, -2 (up) to 10 (down) degrees
  float zz = 0;                       // not used
  float mx = 0;  // resting local x of the right mirror, taken at the first activation
  lh::Ref<lh::GameObject> mirror;     // the right mirror "Chassis/Head/Interior/Mirror/Sag"
  std::uint32_t lm = lh::kAllLayers;  // the camera's culling mask as set up in the scene

  // The cab's suspension in and out of the cab view: stiffer inside, so the view stays calm.
  static constexpr lh::JointDrive kInsideYZ{1000, 100}, kInsideX{120, 200};
  static constexpr lh::JointDrive kOutsideYZ{400, 100}, kOutsideX{120, 20};

  void Initialize(lh::GameObject& self) override;
  void OnActivate(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset) override;
  // Another truck while the cab view is active (the garage replaced it): it gets the cab settings
  // and its own eye point and mirror.
  void Reset(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset) override;
  void Update(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset,
              float z) override;
  void OnDeactivate(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset) override;

 private:
  void readInput();
  void lookWith(glm::vec2 movement, float scale);
  void followMirror();
  // Cab settings, CabSettings.cpp.
  void setCabSuspension(lh::GameObject& truck, const lh::JointDrive& yz, const lh::JointDrive& x);
  void setCabSounds(lh::GameObject& truck, glm::vec3 sourcesAt, float airBrake, float retarder);
  void setDashboard(lh::GameObject& self, bool inside, lh::GameObject* truck);
  void setInteriorFlags(lh::GameObject& self, lh::GameObject* truck, bool inside);
  void setProjectorAndTrailerLayers(lh::GameObject& self, lh::GameObject* truck, int layer);

  lh::Ref<lh::Camera> camera_;
};

}  // namespace lh::truck
