#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"

namespace lh {

void MeshCollider::setTriangles(std::vector<glm::vec3> points, std::vector<uint32_t> indices) {
  sharedMesh =
      std::make_shared<const TriangleMesh>(TriangleMesh{std::move(points), std::move(indices)});
}

// An unscaled object shares its mesh with the world; a scaled one (rare) gets a scaled copy.
bool MeshCollider::describe(ColliderDef& def) const {
  const glm::vec3 s = gameObject().transform().lossyScale();
  def.kind = convex ? ShapeKind::ConvexHull : ShapeKind::TriangleMesh;
  def.worldGeometry = worldGeometry && !convex;
  def.points.clear();
  def.mesh.reset();
  if (!sharedMesh) return true;  // the shape rejects an empty mesh with its reason
  if (convex) {
    for (glm::vec3 p : sharedMesh->points) def.points.push_back(p * s);
  } else if (s == glm::vec3(1.0f)) {
    def.mesh = sharedMesh;
  } else {
    auto scaled = std::make_shared<TriangleMesh>(*sharedMesh);
    for (glm::vec3& p : scaled->points) p *= s;
    def.mesh = std::move(scaled);
  }
  return true;
}

}  // namespace lh
