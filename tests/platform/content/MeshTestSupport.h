#pragma once
// Geometric checks shared by the mesh tests. Vertices at the same position count as one point
// ("welded"), since shapes split vertices along hard edges and texture seams.
#include "platform/content/MeshData.h"

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace lh::test {

// Lists of equal length, indices in range and in threes, unit normals, finite values.
::testing::AssertionResult isWellFormed(const MeshData& mesh);

// Every welded edge is used by exactly two triangles, once in each direction: a closed surface
// whose triangles all wind the same way.
::testing::AssertionResult isClosedAndConsistent(const MeshData& mesh);

// Welded edges used by one triangle only (the rim of an open surface).
std::size_t borderEdgeCount(const MeshData& mesh);

// Volume enclosed, positive when the fronts face outward (divergence theorem).
double signedVolume(const MeshData& mesh);

double surfaceArea(const MeshData& mesh);

std::size_t degenerateTriangleCount(const MeshData& mesh);

// Triangles whose winding normal makes an angle of 60 degrees or more with their vertex normals.
std::size_t trianglesAgainstNormals(const MeshData& mesh);

// Triangles whose winding normal points toward `centre` (for convex shapes around it).
std::size_t trianglesFacingInward(const MeshData& mesh, const glm::vec3& centre);

// Triangles whose texture appears mirrored from the front: in our left-handed space, with u to
// the right and v up as seen from the front, cross(dP/du, dP/dv) points into the surface.
std::size_t mirroredUvTriangles(const MeshData& mesh);

struct UvRange {
  glm::vec2 min;
  glm::vec2 max;
};
UvRange uvRange(const MeshData& mesh);

glm::vec3 triangleNormal(const MeshData& mesh, std::size_t triangle);  // unit length

}  // namespace lh::test
