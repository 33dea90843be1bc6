/*
 * Drives a standing camera that turns towards the truck, zooms and now and then changes place.
 * Each update works with the distance measured at the end of the one before, then measures it
 * anew. The field of view is borrowed from the camera between OnActivate() and OnDeactivate().
 */
#include "truck/cameras/CameraLookAt.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/render/Camera.h"

namespace lh::truck {

namespace {

constexpr float kFieldOfView = 40;
// Nearer than this the view widens, farther it narrows (degrees per unit around 75 units).
constexpr float kZoomUntil = 130;
constexpr float kZoomPerUnit = 0.35f;
constexpr float kZoomCentre = 75;
constexpr float kJumpBeyond = 150;
constexpr float kAhead = 110;
constexpr float kHeight = 5;

}  // namespace

void CameraLookAt::Initialize(lh::GameObject& self) { m_camera = self.getComponent<lh::Camera>(); }

void CameraLookAt::OnActivate(lh::GameObject&, lh::GameObject*, glm::vec3) {
  if (!m_camera) return;
  // A second activation without a deactivation between would save 40 here and lose the original
  // angle.
  m_fov = m_camera->fieldOfView;
  m_camera->fieldOfView = kFieldOfView;
}

void CameraLookAt::Update(lh::GameObject& self, lh::GameObject* target, glm::vec3 targetOffset,
                          float) {
  if (target == nullptr) return;
  lh::Transform& camera = self.transform();
  const glm::vec3 lookAt = target->transform().position() + targetOffset;
  const glm::quat wanted = lh::math::lookRotation(lookAt - camera.position());
  // At 60 frames a second the fraction is 6 / 60 = 0.1 of the remaining turn.
  camera.setRotation(lh::math::slerp(camera.rotation(), wanted, damping * lh::Time::deltaTime()));
  // At 75 units the angle is 40 degrees, at 35 it is 40 + 0.35 * 40 = 54. From 130 on it keeps its
  // last value.
  if (dist < kZoomUntil && m_camera) {
    m_camera->fieldOfView = kFieldOfView - kZoomPerUnit * (dist - kZoomCentre);
  }
  if (dist > kJumpBeyond) jumpAhead(self, *target, lookAt);
  // Measured after a jump, so the next update sees the short distance and does not jump again.
  dist = glm::distance(camera.position(), target->transform().position());
}

void CameraLookAt::OnDeactivate(lh::GameObject&, lh::GameObject*, glm::vec3) {
  if (m_camera) m_camera->fieldOfView = m_fov;
}

// Ahead of the truck along its heading and a little to one side, looking straight back at it.
void CameraLookAt::jumpAhead(lh::GameObject& self, const lh::GameObject& target, glm::vec3 lookAt) {
  const float side = float(lh::Random::range(-15, 15));
  // The half turn and the negative kAhead cancel: at heading 0, z = -110 becomes +110, in front of
  // the truck.
  const float yaw = target.transform().eulerAngles().y - 180;
  const glm::vec3 offset = lh::math::rotateByYaw({side, kHeight, -kAhead}, yaw);
  self.transform().setPosition(target.transform().position() + offset);
  self.transform().lookAt(lookAt);
}

}  // namespace lh::truck
