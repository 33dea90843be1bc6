#pragma once
// A triangle mesh (static; world geometry by default, as roads are) or, with `convex`, a hull
// of the mesh's points that may sit on a body.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace lh {

class MeshCollider : public Collider {
 public:
  bool convex = false;
  bool worldGeometry = true;
  // Shared with the physics world's kept shape (and with copies of this collider), not copied.
  std::shared_ptr<const TriangleMesh> sharedMesh;

  void setTriangles(std::vector<glm::vec3> points, std::vector<uint32_t> indices);

 protected:
  bool describe(ColliderDef& def) const override;
};

}  // namespace lh
