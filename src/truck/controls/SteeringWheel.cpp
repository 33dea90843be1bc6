#include "truck/controls/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "state/Prefs.h"

namespace lh::truck {

namespace {

// A finger this close to the centre gives no usable direction: it would spin the wheel wildly.
constexpr float kDeadRadius = 20.0f;
// The smallest full lock sensitivity may leave; the value is divided by it.
constexpr float kSmallestLock = 1.0f;

// Signed angle in degrees from a to b, anticlockwise positive (screen y is up).
float signedAngle(glm::vec2 a, glm::vec2 b) {
  return glm::degrees(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y));
}

}  // namespace

float SteeringWheel::GetClampedValue() const {
  return maximumSteeringAngle > 0 ? wheelAngle / maximumSteeringAngle : 0.0f;
}

void SteeringWheel::rememberSetUp() {
  if (setUpTaken_) return;
  orgMaxAngle = maximumSteeringAngle;
  setUpTaken_ = true;
}

void SteeringWheel::SetChanges() {
  rememberSetUp();
  const float sensitivity = state::Prefs::Sensitivity();
  const float lock = orgMaxAngle - sensitivity * (sensitivity > 0 ? 200.0f : 300.0f);
  maximumSteeringAngle = std::max(lock, kSmallestLock);
  screenSize = state::Prefs::ResolutionInUse();
  turnTo(wheelAngle);
}

unsigned SteeringWheel::pointerEvents() const {
  return lh::kPointerPress | lh::kPointerDrag | lh::kPointerDragAtOnce;
}

void SteeringWheel::onPointerDown(const lh::PointerEvent& event) {
  if (heldBy_ >= 0) return;
  heldBy_ = event.pointerId;
  lastPointer_ = event.position * screenSize;
}

void SteeringWheel::onPointerUp(const lh::PointerEvent& event) {
  if (event.pointerId == heldBy_) heldBy_ = -1;
}

void SteeringWheel::onDrag(const lh::PointerEvent& event) {
  if (event.pointerId != heldBy_) return;
  const glm::vec2 pointer = event.position * screenSize;
  const glm::vec2 from = lastPointer_ - centre();
  const glm::vec2 to = pointer - centre();
  lastPointer_ = pointer;
  if (glm::length(to) <= kDeadRadius * screenSize || glm::length(from) <= kDeadRadius * screenSize)
    return;
  // Dragging clockwise turns right: a negative screen angle is a positive wheel angle.
  turnTo(wheelAngle - signedAngle(from, to));
}

glm::vec2 SteeringWheel::centre() const {
  const lh::RectTransform* rect = gameObject().getComponent<lh::RectTransform>();
  if (!rect) return glm::vec2(0.0f);
  const auto corners = rect->screenCorners();
  return (corners[0] + corners[2]) * 0.5f * screenSize;
}

void SteeringWheel::turnTo(float angle) {
  wheelAngle = std::clamp(angle, -maximumSteeringAngle, maximumSteeringAngle);
  glm::vec3 euler = transform().localEulerAngles();
  euler.z = -wheelAngle;
  transform().setLocalEulerAngles(euler);
}

void SteeringWheel::awake() { rememberSetUp(); }

void SteeringWheel::update() {
  if (heldBy_ >= 0) return;
  const float step = wheelReleasedSpeed * lh::Time::deltaTime();
  if (keyTurn_ != 0) {
    turnTo(wheelAngle + float(keyTurn_) * step);
    return;
  }
  if (wheelAngle == 0) return;
  // Back toward straight, stopping exactly there instead of swinging past it.
  turnTo(std::fabs(wheelAngle) <= step ? 0.0f : wheelAngle - std::copysign(step, wheelAngle));
}

void SteeringWheel::onDisable() { heldBy_ = -1; }

}  // namespace lh::truck
