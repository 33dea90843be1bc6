/*
 * Implements the geometric checks by walking the index list three entries at a time. The
 * topological checks give equal positions one id and count directed edges between those ids, so
 * vertices split for normals or texture coordinates don't look like gaps. The metric checks work
 * from the cross product of two triangle edges, in double precision. Apart from isWellFormed, the
 * functions that follow indices don't check them, so a test should assert isWellFormed first.
 */
#include "platform/content/MeshTestSupport.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace lh::test {
namespace {

using PointKey = std::tuple<float, float, float>;

// One id per distinct position.
std::vector<std::size_t> weldedIds(const MeshData& mesh) {
  // Positions weld only when all three coordinates compare equal; there is no tolerance, so points
  // that differ by rounding stay apart. A NaN coordinate would break the ordering the map relies
  // on.
  std::map<PointKey, std::size_t> ids;
  std::vector<std::size_t> result;
  for (const auto& p : mesh.positions) {
    // The size is read before the insertion, so new points get 0, 1, 2 and so on, while a known
    // point keeps its first id. Positions A, B, A give 0, 1, 0.
    const auto inserted = ids.emplace(PointKey(p.x, p.y, p.z), ids.size());
    result.push_back(inserted.first->second);
  }
  return result;
}

// Directed welded edges and how often each occurs.
std::map<std::pair<std::size_t, std::size_t>, int> directedEdges(const MeshData& mesh) {
  const auto ids = weldedIds(mesh);
  std::map<std::pair<std::size_t, std::size_t>, int> edges;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    for (int corner = 0; corner < 3; ++corner) {
      const auto from = ids[mesh.indices[t * 3 + corner]];
      // The modulo closes the loop: the corners are joined 0 to 1, 1 to 2 and 2 back to 0, in
      // winding order.
      const auto to = ids[mesh.indices[t * 3 + (corner + 1) % 3]];
      ++edges[{from, to}];
    }
  }
  return edges;
}

glm::vec3 corner(const MeshData& mesh, std::size_t triangle, int k) {
  return mesh.positions[mesh.indices[triangle * 3 + k]];
}

// The length is twice the triangle's area and the direction follows the winding. Corners are
// widened to double before the subtraction, which keeps small triangles accurate.
glm::dvec3 rawNormal(const MeshData& mesh, std::size_t t) {
  const glm::dvec3 a(corner(mesh, t, 0)), b(corner(mesh, t, 1)), c(corner(mesh, t, 2));
  return glm::cross(b - a, c - a);
}

}  // namespace

::testing::AssertionResult isWellFormed(const MeshData& mesh) {
  // The sizes are checked first because the loops below use one index for several lists. Colours
  // are optional, but if there are any, each vertex needs one.
  const auto n = mesh.positions.size();
  if (mesh.normals.size() != n || mesh.uvs.size() != n ||
      (!mesh.colors.empty() && mesh.colors.size() != n)) {
    return ::testing::AssertionFailure() << "list sizes differ from " << n << " positions";
  }
  if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
    return ::testing::AssertionFailure() << mesh.indices.size() << " indices";
  }
  for (const auto index : mesh.indices) {
    if (index >= n) return ::testing::AssertionFailure() << "index " << index << " out of " << n;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const float length = glm::length(mesh.normals[i]);
    // Written as a negated comparison so that a NaN length fails too.
    if (!(std::fabs(length - 1.0f) < 1e-4f)) {
      return ::testing::AssertionFailure() << "normal " << i << " has length " << length;
    }
    const glm::vec3& p = mesh.positions[i];
    // One infinity or NaN in any term makes the whole sum non-finite, so a single test covers all
    // five values.
    if (!std::isfinite(p.x + p.y + p.z + mesh.uvs[i].x + mesh.uvs[i].y)) {
      return ::testing::AssertionFailure() << "vertex " << i << " is not finite";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult isClosedAndConsistent(const MeshData& mesh) {
  const auto edges = directedEdges(mesh);
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    const int reverse = back == edges.end() ? 0 : back->second;
    // A missing neighbour shows up as reverse 0, and a neighbour wound the wrong way as count 2. A
    // mesh without triangles passes, having no edges to fail.
    if (count != 1 || reverse != 1) {
      return ::testing::AssertionFailure()
             << "edge " << edge.first << "-" << edge.second << " runs " << count
             << " time(s) one way and " << reverse << " the other";
    }
  }
  return ::testing::AssertionSuccess();
}

std::size_t borderEdgeCount(const MeshData& mesh) {
  std::size_t border = 0;
  const auto edges = directedEdges(mesh);
  for (const auto& [edge, count] : edges) {
    // Two triangles that form a square with matching winding give 4: their shared diagonal runs
    // once each way and drops out.
    if (count == 1 && !edges.count({edge.second, edge.first})) ++border;
  }
  return border;
}

double signedVolume(const MeshData& mesh) {
  double volume = 0.0;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const glm::dvec3 a(corner(mesh, t, 0)), b(corner(mesh, t, 1)), c(corner(mesh, t, 2));
    // Each term is the signed volume of the tetrahedron between the triangle and the origin. On a
    // closed surface the parts outside cancel, so the origin may lie anywhere; on an open one the
    // sum depends on where it is.
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return volume;
}

double surfaceArea(const MeshData& mesh) {
  double area = 0.0;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t)
    area += glm::length(rawNormal(mesh, t)) * 0.5;
  return area;
}

std::size_t degenerateTriangleCount(const MeshData& mesh) {
  std::size_t count = 0;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    // The limit applies to twice the area. It catches triangles with coinciding corners as well as
    // corners on one line.
    if (glm::length(rawNormal(mesh, t)) < 1e-10) ++count;
  }
  return count;
}

// A triangle without area has no direction and yields NaN. Comparisons with NaN are false, so the
// counters below pass over such triangles and degenerateTriangleCount has to find them.
glm::vec3 triangleNormal(const MeshData& mesh, std::size_t triangle) {
  return glm::vec3(glm::normalize(rawNormal(mesh, triangle)));
}

std::size_t trianglesAgainstNormals(const MeshData& mesh) {
  std::size_t count = 0;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const glm::vec3 face = triangleNormal(mesh, t);
    for (int k = 0; k < 3; ++k) {
      // 0.5 is the cosine of 60 degrees, given unit normals. One deviating corner is enough, and
      // the break keeps the triangle from being counted again.
      if (glm::dot(face, mesh.normals[mesh.indices[t * 3 + k]]) < 0.5f) {
        ++count;
        break;
      }
    }
  }
  return count;
}

std::size_t trianglesFacingInward(const MeshData& mesh, const glm::vec3& centre) {
  std::size_t count = 0;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const glm::vec3 middle = (corner(mesh, t, 0) + corner(mesh, t, 1) + corner(mesh, t, 2)) / 3.0f;
    if (glm::dot(triangleNormal(mesh, t), middle - centre) <= 0.0f) ++count;
  }
  return count;
}

std::size_t mirroredUvTriangles(const MeshData& mesh) {
  std::size_t count = 0;
  for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
    const auto i0 = mesh.indices[t * 3], i1 = mesh.indices[t * 3 + 1], i2 = mesh.indices[t * 3 + 2];
    const glm::vec3 e1 = mesh.positions[i1] - mesh.positions[i0];
    const glm::vec3 e2 = mesh.positions[i2] - mesh.positions[i0];
    const glm::vec2 d1 = mesh.uvs[i1] - mesh.uvs[i0];
    const glm::vec2 d2 = mesh.uvs[i2] - mesh.uvs[i0];
    const float det = d1.x * d2.y - d2.x * d1.y;
    if (std::fabs(det) < 1e-12f) continue;  // no texture stretch to judge (a pole's fan)
    // Solves e1 = d1.x * U + d1.y * V and e2 = d2.x * U + d2.y * V for the directions in which u
    // and v grow. With d1 = (1, 0) and d2 = (0, 1) this gives U = e1 and V = e2, whose cross
    // product follows the winding normal, so that triangle counts as mirrored.
    const glm::vec3 alongU = (e1 * d2.y - e2 * d1.y) / det;
    const glm::vec3 alongV = (e2 * d1.x - e1 * d2.x) / det;
    if (glm::dot(glm::cross(alongU, alongV), triangleNormal(mesh, t)) >= 0.0f) ++count;
  }
  return count;
}

UvRange uvRange(const MeshData& mesh) {
  // The range starts inside out so that the first vertex sets both ends; a mesh without vertices
  // returns it that way.
  UvRange range{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
  for (const auto& uv : mesh.uvs) {
    range.min = glm::min(range.min, uv);
    range.max = glm::max(range.max, uv);
  }
  return range;
}

}  // namespace lh::test
