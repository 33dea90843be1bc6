#pragma once
// Operations on finished meshes: combining parts, normals, bounds.
#include "platform/content/MeshData.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace lh {

// Appends `source` to `target`, moving its positions and normals by `transform`. A mirroring
// transform (negative determinant) also reverses the triangles so front faces stay in front.
// Colours: if only one side has them, the other side's vertices become white.
void appendMesh(MeshData& target, const MeshData& source,
                const glm::mat4& transform = glm::mat4(1.0f));

struct PlacedMesh {
  const MeshData* mesh = nullptr;  // must outlive the mergeMeshes call
  glm::mat4 transform{1.0f};
};

// One mesh made of every part, each moved by its own transform.
MeshData mergeMeshes(const std::vector<PlacedMesh>& parts);

enum class NormalMode {
  Flat,    // every triangle gets its own three vertices and its face normal (faceted look)
  Smooth,  // area-weighted average of the faces meeting at a position, across uv seams too
};

// Replaces the normals from the triangles' geometry (with Flat, the vertices are split first).
// A vertex whose faces have no area keeps an up normal rather than a NaN.
void recomputeNormals(MeshData& mesh, NormalMode mode);

struct MeshBounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

// Axis-aligned box around every position; an empty mesh yields a zero box at the origin.
MeshBounds meshBounds(const MeshData& mesh);

}  // namespace lh
