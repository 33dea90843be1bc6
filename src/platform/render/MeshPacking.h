#pragma once
// The vertex layout meshes have on the GPU: 28 bytes a vertex instead of the 48 of the CPU-side
// floats. Positions and texture coordinates stay full floats (world-sized meshes and tiling
// coordinates need them); the unit normal fits in 10 bits an axis and the tint, an sRGB colour
// of 0..1, in a byte a channel. With a software GL driver the buffers live in system memory,
// so every byte saved here is resident memory saved.
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

#include "platform/content/MeshData.h"

namespace lh {

struct PackedVertex {
  glm::vec3 position;
  std::uint32_t normal;  // signed normalised x, y, z in 10 bits each, lowest bits first
  glm::vec2 uv;
  glm::u8vec4 color;  // unsigned normalised RGBA
};
static_assert(sizeof(PackedVertex) == 28, "the GPU vertex layout is 28 bytes");

// A normal in the 2_10_10_10 signed layout GL reads as a normalised vec4 (w = 0).
std::uint32_t packNormal(glm::vec3 normal);
glm::vec3 unpackNormal(std::uint32_t packed);
// A tint clamped to 0..1, a byte a channel.
glm::u8vec4 packColor(glm::vec4 color);

// The mesh's vertices in the GPU layout; missing streams get neutral values (up normal, zero
// uv, white tint) so every mesh runs every program.
std::vector<PackedVertex> packVertices(const MeshData& mesh);
// The mesh's triangles with every index inside its vertices: a bad index must not read past
// the GPU buffer, and a triangle that loses one loses all three.
std::vector<std::uint32_t> safeIndices(const MeshData& mesh);

}  // namespace lh
