/*
 * Halves the scaled size into the half extents of a box.
 */
#include "platform/physics/BoxCollider.h"

namespace lh {

bool BoxCollider::describe(ColliderDef& def) const {
  def.kind = ShapeKind::Box;
  def.halfExtents = 0.5f * glm::abs(size) * absoluteScale();
  return true;
}

}  // namespace lh
