#include "truck/cameras/CameraAttachTo.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/math/Angles.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/ui/Selectable.h"
#include "truck/cameras/CameraInput.h"

namespace lh::truck {

namespace {

// Degrees per pixel (mouse) before the touch scale: the cab turns further sideways than up.
constexpr float kYawSpeed = 5;
constexpr float kPitchSpeed = 2.5f;
constexpr float kTouchScale = 0.065f;
// Metres the right mirror swings out per degree of looking right, so it stays in view.
constexpr float kMirrorSwing = 1.0f / 26;

}  // namespace

void CameraAttachTo::Initialize(lh::GameObject& self) {
  if (lh::GameObject* area = sceneObject(self, "UI/OrBitArea")) {
    orbitArea = area->getComponent<lh::HoldButton>();
  }
  isEditor = developmentEnvironment();
  camera_ = self.getComponent<lh::Camera>();
  if (camera_) lm = camera_->cullingMask;
}

void CameraAttachTo::Update(lh::GameObject& self, lh::GameObject* target, glm::vec3, float) {
  lh::GameObject* eye = attachTarget ? attachTarget.get() : target;
  if (eye == nullptr) return;
  readInput();
  m_orbitY = std::clamp(m_orbitY, -2.0f, 10.0f);
  m_orbitX = std::clamp(m_orbitX, -7.0f, 15.0f);
  followMirror();
  const glm::vec3 angles = eye->transform().eulerAngles();
  const glm::vec3 look{lh::math::repeat(angles.x + m_orbitY, 360),
                       lh::math::repeat(angles.y + m_orbitX, 360), angles.z};
  self.transform().setPositionAndRotation(eye->transform().position(), lh::math::fromEuler(look));
}

void CameraAttachTo::readInput() {
  if (!held(orbitArea.get())) return;
  if (isEditor) {
    if (lh::Input::mouseButton(0)) lookWith(lh::Input::mouseDelta(), 1);
    return;
  }
  if (lh::Input::touchCount() == 1) {
    t = lh::Input::touch(0);
    if (movedThisFrame(t)) lookWith(t.deltaPosition, kTouchScale);
  } else if (lh::Input::touchCount() == 2) {
    for (int i = 0; i < 2; ++i) {
      if (!movedThisFrame(lh::Input::touch(i))) continue;
      t = lh::Input::touch(i);
      lookWith(t.deltaPosition, kTouchScale);
      break;
    }
  }
}

void CameraAttachTo::lookWith(glm::vec2 movement, float scale) {
  m_orbitX += movement.x * kYawSpeed * scale;
  m_orbitY -= movement.y * kPitchSpeed * scale;
}

// Looking right, the right mirror swings out with the view; looking left it stays put.
void CameraAttachTo::followMirror() {
  if (!mirror || m_orbitX <= 0) return;
  glm::vec3 at = mirror->transform().localPosition();
  at.x = mx + m_orbitX * kMirrorSwing;
  mirror->transform().setLocalPosition(at);
}

}  // namespace lh::truck
