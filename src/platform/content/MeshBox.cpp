// Boxes, rounded boxes and planes: flat grids laid on the faces of a box.
#include "platform/content/MeshInternal.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace lh {
namespace {

// A face of an axis-aligned box and the directions that run right (u) and up (v) on it as seen
// from outside. cross(up, right) is the outward normal in our left-handed space.
struct BoxFace {
  glm::vec3 normal;
  glm::vec3 right;
  glm::vec3 up;
};

// In the order of BoxDef::faceUvs: +x, -x, +y, -y, +z, -z.
constexpr BoxFace kFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

float along(const glm::vec3& direction, const glm::vec3& half) {
  return glm::dot(glm::abs(direction), half);
}

void requireSize(const char* shape, const glm::vec3& size) {
  meshdetail::requirePositive(shape, "size", glm::min(size.x, glm::min(size.y, size.z)));
}

// Grid coordinates from -half to +half: finer steps over each rounded band, spaced so every step
// turns the same angle, and one flat step across the middle.
std::vector<float> roundedSteps(float half, float radius, int bandSteps) {
  const float inner = half - radius;
  std::vector<float> band;  // from the flat part outward, ending exactly at `half`
  for (int k = 1; k < bandSteps; ++k) {
    const float angle =
        glm::quarter_pi<float>() * static_cast<float>(k) / static_cast<float>(bandSteps);
    band.push_back(inner + radius * std::tan(angle));
  }
  band.push_back(half);
  std::vector<float> steps;
  for (auto it = band.rbegin(); it != band.rend(); ++it) steps.push_back(-*it);
  steps.push_back(-inner);
  if (inner > 0.0f) steps.push_back(inner);
  steps.insert(steps.end(), band.begin(), band.end());
  return steps;
}

void addRoundedFace(MeshBuilder& builder, const BoxFace& face, const glm::vec3& half, float radius,
                    int bandSteps) {
  const glm::vec3 inner = half - glm::vec3(radius);
  const float halfRight = along(face.right, half);
  const float halfUp = along(face.up, half);
  const std::vector<float> columns = roundedSteps(halfRight, radius, bandSteps);
  const std::vector<float> rows = roundedSteps(halfUp, radius, bandSteps);
  const std::uint32_t first = builder.vertexCount();
  for (const float row : rows) {
    for (const float column : columns) {
      // Every point of the box's surface is pushed onto the rounded shell around the inner box;
      // the same input point on two faces gives the same output bit for bit.
      const glm::vec3 onBox =
          face.normal * along(face.normal, half) + face.right * column + face.up * row;
      const glm::vec3 core = glm::clamp(onBox, -inner, inner);
      const glm::vec3 normal = glm::normalize(onBox - core);
      const glm::vec2 uv(0.5f + 0.5f * column / halfRight, 0.5f + 0.5f * row / halfUp);
      builder.vertex(core + normal * radius, normal, uv);
    }
  }
  builder.grid(first, static_cast<int>(columns.size()) - 1, static_cast<int>(rows.size()) - 1);
}

}  // namespace

MeshData buildBox(const BoxDef& def) {
  requireSize("box", def.size);
  const glm::vec3 half = def.size * 0.5f;
  MeshBuilder builder;
  for (int f = 0; f < 6; ++f) {
    const BoxFace& face = kFaces[f];
    const UvRect& uv = def.faceUvs[f];
    const glm::vec3 centre = face.normal * along(face.normal, half);
    const glm::vec3 right = face.right * along(face.right, half);
    const glm::vec3 up = face.up * along(face.up, half);
    const auto bottomLeft = builder.vertex(centre - right - up, face.normal, uv.min);
    const auto bottomRight = builder.vertex(centre + right - up, face.normal, {uv.max.x, uv.min.y});
    const auto topRight = builder.vertex(centre + right + up, face.normal, uv.max);
    const auto topLeft = builder.vertex(centre - right + up, face.normal, {uv.min.x, uv.max.y});
    builder.quad(bottomLeft, bottomRight, topRight, topLeft);
  }
  return builder.finish();
}

MeshData buildRoundedBox(const RoundedBoxDef& def) {
  requireSize("roundedBox", def.size);
  meshdetail::requirePositive("roundedBox", "radius", def.radius);
  meshdetail::requireCount("roundedBox", "segments", def.segments, 1);
  const glm::vec3 half = def.size * 0.5f;
  const float smallestHalf = glm::min(half.x, glm::min(half.y, half.z));
  if (def.radius > smallestHalf) {
    meshdetail::fail("roundedBox", "radius",
                     "must be at most half the smallest side (" + std::to_string(smallestHalf) +
                         "), got " + std::to_string(def.radius));
  }
  // Each face carries half of every quarter turn; the two halves meet on the 45 degree line.
  const int bandSteps = (def.segments + 1) / 2;
  MeshBuilder builder;
  for (const BoxFace& face : kFaces) addRoundedFace(builder, face, half, def.radius, bandSteps);
  return builder.finish();
}

MeshData buildPlane(const PlaneDef& def) {
  meshdetail::requirePositive("plane", "size", glm::min(def.size.x, def.size.y));
  meshdetail::requireCount("plane", "subdivisions", def.subdivisions.x, 1);
  meshdetail::requireCount("plane", "subdivisions", def.subdivisions.y, 1);
  const BoxFace& face = def.facing == PlaneFacing::Up ? kFaces[2] : kFaces[5];
  MeshBuilder builder;
  const std::uint32_t first = builder.vertexCount();
  for (int row = 0; row <= def.subdivisions.y; ++row) {
    for (int column = 0; column <= def.subdivisions.x; ++column) {
      const glm::vec2 uv(static_cast<float>(column) / static_cast<float>(def.subdivisions.x),
                         static_cast<float>(row) / static_cast<float>(def.subdivisions.y));
      const glm::vec2 offset = (uv - 0.5f) * def.size;
      builder.vertex(face.right * offset.x + face.up * offset.y, face.normal, uv);
    }
  }
  builder.grid(first, def.subdivisions.x, def.subdivisions.y);
  return builder.finish();
}

}  // namespace lh
