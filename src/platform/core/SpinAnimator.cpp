/*
 * Each update multiplies a small turn onto the right of the current rotation, so it acts about the
 * object's own axis.
 */
#include "platform/core/SpinAnimator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lh {

void SpinAnimator::update() {
  // A zero axis cannot be normalised.
  if (glm::dot(axis, axis) < 1e-12f) return;
  const float angle = glm::radians(degreesPerSecond * Time::deltaTime());
  Transform& t = transform();
  t.setLocalRotation(t.localRotation() * glm::angleAxis(angle, glm::normalize(axis)));
}

}  // namespace lh
