#include "platform/render/MeshPacking.h"

#include "platform/core/ParallelFor.h"

#include <glm/common.hpp>

#include <cmath>

namespace lh {

namespace {

constexpr float kTenBitScale = 511.0f;  // the largest signed 10-bit value

// Rounds half away from zero, as lround does, without its library call: every vertex of every
// mesh comes through here on the way to the GPU.
std::int32_t nearestStep(float value) {
  return static_cast<std::int32_t>(value + (value < 0.0f ? -0.5f : 0.5f));
}

std::uint32_t packAxis(float value) {
  const std::int32_t steps = nearestStep(glm::clamp(value, -1.0f, 1.0f) * kTenBitScale);
  return static_cast<std::uint32_t>(steps) & 0x3ffu;
}

float unpackAxis(std::uint32_t bits) {
  // Sign-extends the 10-bit field.
  const std::int32_t steps = static_cast<std::int32_t>(bits << 22) >> 22;
  return glm::max(float(steps) / kTenBitScale, -1.0f);
}

}  // namespace

std::uint32_t packNormal(glm::vec3 normal) {
  if (!std::isfinite(normal.x) || !std::isfinite(normal.y) || !std::isfinite(normal.z))
    normal = glm::vec3(0.0f, 1.0f, 0.0f);
  return packAxis(normal.x) | (packAxis(normal.y) << 10) | (packAxis(normal.z) << 20);
}

glm::vec3 unpackNormal(std::uint32_t packed) {
  return {unpackAxis(packed), unpackAxis(packed >> 10), unpackAxis(packed >> 20)};
}

glm::u8vec4 packColor(glm::vec4 color) {
  const glm::vec4 bytes = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
  return glm::u8vec4(bytes);
}

std::vector<PackedVertex> packVertices(const MeshData& mesh) {
  const std::uint32_t up = packNormal({0.0f, 1.0f, 0.0f});
  const glm::u8vec4 white(255);
  std::vector<PackedVertex> vertices(mesh.positions.size());
  auto pack = [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      vertices[i] = {mesh.positions[i], i < mesh.normals.size() ? packNormal(mesh.normals[i]) : up,
                     i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f),
                     i < mesh.colors.size() ? packColor(mesh.colors[i]) : white};
    }
  };
  // A large mesh (hundreds of thousands of vertices) is packed in slices side by side.
  parallelForRanges(vertices.size(), 32768, pack);
  return vertices;
}

std::vector<std::uint32_t> safeIndices(const MeshData& mesh) {
  std::vector<std::uint32_t> indices;
  indices.reserve(mesh.indices.size() / 3 * 3);
  const std::size_t vertexCount = mesh.positions.size();
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a < vertexCount && b < vertexCount && c < vertexCount)
      indices.insert(indices.end(), {a, b, c});
  }
  return indices;
}

}  // namespace lh
