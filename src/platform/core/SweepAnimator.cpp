#include "platform/core/SweepAnimator.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace lh {

float SweepAnimator::currentAngle() const {
  // Out and back on a cosine, so the arm slows to a stop at both ends like a crank-driven one.
  return angle * 0.5f * (1.0f - std::cos(phase_ * 6.2831853f));
}

void SweepAnimator::awake() { rest_ = transform().localRotation(); }

void SweepAnimator::onEnable() {
  phase_ = 0.0f;
  strokeBegun_ = false;
  pose();
}

void SweepAnimator::update() {
  if (strokeSeconds <= 0.0f) return;
  if (!strokeBegun_) {
    strokeBegun_ = true;
    if (onStrokeStart) onStrokeStart();
  }
  phase_ += Time::deltaTime() * speed / strokeSeconds;
  if (phase_ < 1.0f) {
    pose();
    return;
  }
  // The stroke is over: the arm rests for the rest of this frame, and the next stroke begins
  // next frame unless a listener parked it. The time past the end belongs to the next stroke,
  // so strokes keep their period whatever the frame time.
  const float overshoot = std::min(phase_ - 1.0f, 1.0f);
  phase_ = 0.0f;
  strokeBegun_ = false;
  pose();
  if (onStrokeEnd) onStrokeEnd();
  if (isActiveAndEnabled()) phase_ = overshoot;
}

void SweepAnimator::pose() {
  const glm::vec3 around = glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0, 0, 1);
  transform().setLocalRotation(rest_ * glm::angleAxis(glm::radians(currentAngle()), around));
}

}  // namespace lh
