#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"

namespace lh {

bool MeshCollider::describe(ColliderDef& def) const {
  glm::vec3 s = gameObject().transform().lossyScale();
  def.kind = convex ? ShapeKind::ConvexHull : ShapeKind::TriangleMesh;
  def.points.clear();
  for (glm::vec3 p : points) def.points.push_back(p * s);
  def.indices = indices;
  def.worldGeometry = worldGeometry && !convex;
  return true;
}

}  // namespace lh
