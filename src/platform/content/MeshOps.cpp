/*
 * Combines meshes and derives normals and bounds from their triangles. appendMesh is the core: it
 * copies transformed vertices behind those of the target and shifts the indices to match, and
 * mergeMeshes repeats it over a list. recomputeNormals either splits the vertices for faceted
 * shading or sums face normals by position for smooth shading. Attribute lists run parallel to the
 * positions, except that colours may be empty.
 */
#include "platform/content/MeshOps.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <map>
#include <tuple>

namespace lh {
namespace {

// Vectors too short to have a reliable direction become up, which avoids dividing by zero.
glm::vec3 safeNormalize(const glm::vec3& v) {
  const float length = glm::length(v);
  return length > 1e-12f ? v / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

// Must run before new vertices are appended, because it gives white to exactly the vertices the
// target has at that moment.
void matchColorLists(MeshData& target, const MeshData& source) {
  if (source.colors.empty() || !target.colors.empty()) return;
  target.colors.assign(target.positions.size(), glm::vec4(1.0f));
}

glm::vec3 faceNormal(const MeshData& mesh, std::size_t triangle) {
  const glm::vec3& a = mesh.positions[mesh.indices[triangle * 3]];
  const glm::vec3& b = mesh.positions[mesh.indices[triangle * 3 + 1]];
  const glm::vec3& c = mesh.positions[mesh.indices[triangle * 3 + 2]];
  return glm::cross(b - a, c - a);  // length is twice the area: the weight for smoothing
}

// Writes one vertex per index, so a quad of 4 vertices and 6 indices ends with 6 vertices and
// indices 0 to 5. Normals are only sized here; the caller fills them in.
void splitVertices(MeshData& mesh) {
  MeshData split;
  const bool colored = !mesh.colors.empty();
  for (const auto index : mesh.indices) {
    split.indices.push_back(static_cast<std::uint32_t>(split.positions.size()));
    split.positions.push_back(mesh.positions[index]);
    split.uvs.push_back(mesh.uvs[index]);
    if (colored) split.colors.push_back(mesh.colors[index]);
  }
  split.normals.resize(split.positions.size());
  mesh = std::move(split);
}

}  // namespace

void appendMesh(MeshData& target, const MeshData& source, const glm::mat4& transform) {
  matchColorLists(target, source);
  const bool colored = !target.colors.empty() || !source.colors.empty();
  // Taken before the loop grows the target: with 8 vertices already there, source index 2 becomes
  // 10.
  const auto base = static_cast<std::uint32_t>(target.positions.size());
  const glm::mat3 linear(transform);
  // The inverse transpose keeps normals at right angles to their surface under uneven scale. With
  // scale (2, 1, 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before normalizing.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  for (std::size_t i = 0; i < source.positions.size(); ++i) {
    target.positions.push_back(glm::vec3(transform * glm::vec4(source.positions[i], 1.0f)));
    target.normals.push_back(safeNormalize(normalMatrix * source.normals[i]));
    target.uvs.push_back(source.uvs[i]);
    if (colored)
      target.colors.push_back(source.colors.empty() ? glm::vec4(1.0f) : source.colors[i]);
  }
  const bool mirrored = glm::determinant(linear) < 0.0f;
  for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3) {
    const std::uint32_t a = source.indices[i] + base;
    const std::uint32_t b = source.indices[i + 1] + base;
    const std::uint32_t c = source.indices[i + 2] + base;
    if (mirrored) {
      target.indices.insert(target.indices.end(), {a, c, b});
    } else {
      target.indices.insert(target.indices.end(), {a, b, c});
    }
  }
}

MeshData mergeMeshes(const std::vector<PlacedMesh>& parts) {
  MeshData merged;
  for (const auto& part : parts) {
    // Entries without a mesh are skipped.
    if (part.mesh != nullptr) appendMesh(merged, *part.mesh, part.transform);
  }
  return merged;
}

void recomputeNormals(MeshData& mesh, NormalMode mode) {
  if (mode == NormalMode::Flat) {
    splitVertices(mesh);
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
      const glm::vec3 normal = safeNormalize(faceNormal(mesh, t));
      for (int corner = 0; corner < 3; ++corner)
        mesh.normals[mesh.indices[t * 3 + corner]] = normal;
    }
    return;
  }
  // Vertices at the same position share one sum, so seams of the texture do not show as creases.
  using Key = std::tuple<float, float, float>;
  // Keys compare exactly, so positions that differ by a rounding error are smoothed separately.
  std::map<Key, glm::vec3> sums;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const glm::vec3 weighted = faceNormal(mesh, t);
    for (int corner = 0; corner < 3; ++corner) {
      const glm::vec3& p = mesh.positions[mesh.indices[t * 3 + corner]];
      sums[Key(p.x, p.y, p.z)] += weighted;
    }
  }
  mesh.normals.resize(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3& p = mesh.positions[i];
    const auto found = sums.find(Key(p.x, p.y, p.z));
    // A vertex whose position is used by no triangle has no sum and gets the up normal.
    mesh.normals[i] =
        found == sums.end() ? glm::vec3(0.0f, 1.0f, 0.0f) : safeNormalize(found->second);
  }
}

MeshBounds meshBounds(const MeshData& mesh) {
  if (mesh.positions.empty()) return MeshBounds{};
  // Starts from the first position, since starting from zero would stretch the box to the origin:
  // x values from 5 to 7 would give a minimum of 0.
  MeshBounds bounds{mesh.positions.front(), mesh.positions.front()};
  for (const auto& p : mesh.positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
  return bounds;
}

}  // namespace lh
