/*
 * Scales a capsule's height along its axis and its radius by the larger of the two scales across
 * it.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

namespace lh {

bool CapsuleCollider::describe(ColliderDef& def) const {
  glm::vec3 s = absoluteScale();
  int axis = std::clamp(direction, 0, 2);
  def.kind = ShapeKind::Capsule;
  def.capsuleAxis = axis;
  def.radius = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  def.height = height * s[axis];
  return true;
}

}  // namespace lh
