/*
 * Builds and moves axis-aligned boxes and tests them against the planes of a view-projection
 * matrix. The planes have unit normals, so normal dot point plus w is a signed distance, positive
 * inside.
 */
#include "platform/render/Culling.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace lh {

Aabb Aabb::transformed(const glm::mat4& transform) const {
  glm::vec3 center = glm::vec3(transform * glm::vec4(this->center(), 1.0f));
  glm::vec3 half = extents();
  glm::vec3 extent{0.0f};
  for (int column = 0; column < 3; ++column) {
    // The absolute values add up what each turned axis can reach: a unit cube turned 45 degrees
    // about y grows from 0.5 to about 0.707 in x.
    extent += glm::abs(glm::vec3(transform[column])) * half[column];
  }
  return {center - extent, center + extent};
}

Aabb boundsOf(const MeshData& mesh) {
  if (mesh.positions.empty()) return {};
  Aabb box{mesh.positions.front(), mesh.positions.front()};
  for (const glm::vec3& p : mesh.positions) {
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

Frustum::Frustum(const glm::mat4& m) {
  glm::mat4 t = glm::transpose(m);  // rows of m as columns, so t[i] is row i
  planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (glm::vec4& plane : planes_) plane /= glm::length(glm::vec3(plane));
}

bool Frustum::intersects(const Aabb& box) const {
  glm::vec3 center = box.center();
  glm::vec3 half = box.extents();
  for (const glm::vec4& plane : planes_) {
    glm::vec3 normal(plane);
    // Half the box's thickness along the normal; a centre farther than this behind a plane means
    // no corner is inside it.
    float reach = glm::dot(glm::abs(normal), half);
    if (glm::dot(normal, center) + plane.w < -reach) return false;
  }
  return true;
}

}  // namespace lh
