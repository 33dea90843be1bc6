#pragma once
// A triangle mesh (static; world geometry by default, as roads are) or, with `convex`, a hull
// of the points that may sit on a body.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider.h"

namespace lh {

class MeshCollider : public Collider {
 public:
  bool convex = false;
  bool worldGeometry = true;
  std::vector<glm::vec3> points;
  std::vector<uint32_t> indices;

 protected:
  bool describe(ColliderDef& def) const override;
};

}  // namespace lh
