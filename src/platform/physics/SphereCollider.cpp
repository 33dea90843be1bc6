/*
 * Fills a collider definition with a scaled sphere: radius 0.5 under scale (1, 2, 3) gives 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace lh {

bool SphereCollider::describe(ColliderDef& def) const {
  glm::vec3 s = absoluteScale();
  def.kind = ShapeKind::Sphere;
  def.radius = radius * std::max({s.x, s.y, s.z});
  return true;
}

}  // namespace lh
