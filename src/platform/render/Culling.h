#pragma once
// Bounding boxes and view frustums for culling.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

#include "platform/content/MeshData.h"

namespace lh {

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  // The box of this box moved by an affine transform (still axis-aligned, possibly larger).
  Aabb transformed(const glm::mat4& transform) const;
};

// Box around every position; a mesh without positions gives an empty box at the origin.
Aabb boundsOf(const MeshData& mesh);

// Six planes (left, right, bottom, top, near, far) taken from a view-projection matrix with GL
// clip conventions (-w <= x, y, z <= w); normals point inside.
class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the box is certainly outside (boxes near corners may pass: that is safe).
  bool intersects(const Aabb& box) const;

 private:
  std::array<glm::vec4, 6> planes_;
};

}  // namespace lh
