/*
 * Generates box, plane and sphere meshes as positions, normals, uvs and triangle indices. Box and
 * plane are put together by addQuad, which gives each quad four vertices of its own; sphere joins
 * the neighbouring points of a grid of rings and segments. For each triangle (a, b, c), cross(b -
 * a, c - a) points outward.
 */
#include "platform/render/DebugMeshes.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace lh::debugmesh {

namespace {

// A quad centred at c spanning ±u and ±v; cross(u, v) is its outward normal, which makes the
// triangles (0, 1, 2) and (0, 2, 3) front-facing by our winding rule.
void addQuad(MeshData& mesh, glm::vec3 c, glm::vec3 u, glm::vec3 v) {
  // Taken before the corners are added, so the indices stay right in a mesh that already has
  // quads: the second quad starts at 4.
  auto first = static_cast<std::uint32_t>(mesh.positions.size());
  glm::vec3 normal = glm::normalize(glm::cross(u, v));
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (glm::vec2 corner : corners) {
    mesh.positions.push_back(c + u * corner.x + v * corner.y);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(corner * 0.5f + 0.5f);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + i);
}

}  // namespace

MeshData box(glm::vec3 size) {
  MeshData mesh;
  glm::vec3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    glm::vec3 n(0.0f), u(0.0f), v(0.0f);
    // The axes in cyclic order: for axis 1 (y), a is 2 (z) and b is 0 (x).
    int a = (axis + 1) % 3;
    int b = (axis + 2) % 3;
    n[axis] = half[axis];
    u[a] = half[a];
    v[b] = half[b];
    addQuad(mesh, n, u, v);   // cross(e_a, e_b) = +e_axis
    addQuad(mesh, -n, v, u);  // swapped: -e_axis
  }
  return mesh;
}

MeshData plane(float size) {
  MeshData mesh;
  float half = size * 0.5f;
  // With u along z and v along x, cross(u, v) is +y, so the quad faces up.
  addQuad(mesh, glm::vec3(0.0f), glm::vec3(0, 0, half), glm::vec3(half, 0, 0));
  for (glm::vec2& uv : mesh.uvs) uv *= size;  // one texture repeat per metre
  return mesh;
}

MeshData sphere(float radius, int segments) {
  MeshData mesh;
  // Integer halving: 24 segments give 12 rings. segments must be at least 2, as rings divides the
  // polar angle.
  int rings = segments / 2;
  for (int ring = 0; ring <= rings; ++ring) {
    float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
    // Goes one past the last segment: the extra column repeats the positions of column 0 with u =
    // 1 instead of 0, so the texture does not run backwards across the seam.
    for (int segment = 0; segment <= segments; ++segment) {
      float azimuth =
          glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
      glm::vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                  std::sin(polar) * std::sin(azimuth));
      mesh.positions.push_back(n * radius);
      mesh.normals.push_back(n);
      mesh.uvs.push_back(
          {static_cast<float>(segment) / segments, static_cast<float>(ring) / rings});
    }
  }
  auto at = [segments](int ring, int segment) {
    // A ring holds segments + 1 vertices, so with 24 segments at(1, 0) is 25.
    return static_cast<std::uint32_t>(ring * (segments + 1) + segment);
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      std::uint32_t quad[4] = {at(ring, segment), at(ring, segment + 1), at(ring + 1, segment + 1),
                               at(ring + 1, segment)};
      for (std::uint32_t tri : {0u, 2u}) {
        // Splits the quad into corners (0, 1, 2) and (0, 2, 3). At each pole two corners coincide,
        // so one of the two triangles has practically no area.
        std::uint32_t a = quad[0], b = quad[tri == 0 ? 1 : 2], c = quad[tri == 0 ? 2 : 3];
        glm::vec3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
        // Keep the winding rule: the face normal must point away from the centre.
        if (glm::dot(glm::cross(pb - pa, pc - pa), pa + pb + pc) < 0.0f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
      }
    }
  }
  return mesh;
}

}  // namespace lh::debugmesh
