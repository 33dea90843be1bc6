#pragma once
// CPU-side triangle mesh: what procedural builders make and what the renderer and the physics
// colliders consume. Winding: for a triangle (a, b, c), cross(b - a, c - a) points out of the
// front face, which in our left-handed, y-up, z-forward space means clockwise seen from the front.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace lh {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position, unit length
  std::vector<glm::vec2> uvs;      // one per position
  std::vector<glm::vec4>
      colors;  // empty or one per position (vertex tint, multiplied with the material)
  std::vector<std::uint32_t> indices;  // triangles, three per face

  std::size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
};

}  // namespace lh
