// Ground tiles sampled from a height function on one global grid.
#include "platform/content/MeshInternal.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>

namespace lh {
namespace {

// World coordinate of global grid line `line`. Computed from the integer line alone (in double),
// so two tiles meeting at a line get the very same float.
float gridCoordinate(std::int64_t line, float tileSize, int resolution) {
  return static_cast<float>(static_cast<double>(line) * static_cast<double>(tileSize) /
                            static_cast<double>(resolution));
}

// The slope by central differences over half a cell: it depends only on (x, z), never on which
// tile asks, so the edge vertices of neighbours get equal normals.
glm::vec3 slopeNormal(const HeightFunction& height, float x, float z, float step) {
  const float dx = (height(x + step, z) - height(x - step, z)) / (2.0f * step);
  const float dz = (height(x, z + step) - height(x, z - step)) / (2.0f * step);
  return glm::normalize(glm::vec3(-dx, 1.0f, -dz));
}

std::uint32_t hashLattice(std::int32_t x, std::int32_t z, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  h ^= static_cast<std::uint32_t>(z) * 0xC2B2AE3Du;
  h = (h ^ (h >> 13)) * 0x27D4EB2Fu;
  return h ^ (h >> 16);
}

float latticeValue(std::int32_t x, std::int32_t z, std::uint32_t seed) {
  return static_cast<float>(hashLattice(x, z, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF) *
             2.0f -
         1.0f;
}

// Quintic fade: its slope is continuous, so slope normals have no creases along lattice lines.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float valueNoise(float x, float z, std::uint32_t seed) {
  const float fx = std::floor(x);
  const float fz = std::floor(z);
  const auto ix = static_cast<std::int32_t>(fx);
  const auto iz = static_cast<std::int32_t>(fz);
  const float tx = fade(x - fx);
  const float tz = fade(z - fz);
  const float bottom = glm::mix(latticeValue(ix, iz, seed), latticeValue(ix + 1, iz, seed), tx);
  const float top =
      glm::mix(latticeValue(ix, iz + 1, seed), latticeValue(ix + 1, iz + 1, seed), tx);
  return glm::mix(bottom, top, tz);
}

}  // namespace

MeshData buildTerrainTile(const TerrainTileDef& def) {
  meshdetail::requirePositive("terrain", "tileSize", def.tileSize);
  meshdetail::requireAtLeast("terrain", "resolution", def.resolution, 1);
  meshdetail::requirePositive("terrain", "uvSize", def.uvSize);
  const HeightFunction height = def.height ? def.height : [](float, float) { return 0.0f; };
  const float step = 0.5f * def.tileSize / static_cast<float>(def.resolution);
  const std::int64_t firstColumn = static_cast<std::int64_t>(def.tile.x) * def.resolution;
  const std::int64_t firstRow = static_cast<std::int64_t>(def.tile.y) * def.resolution;
  MeshBuilder builder;
  for (int row = 0; row <= def.resolution; ++row) {
    const float z = gridCoordinate(firstRow + row, def.tileSize, def.resolution);
    for (int column = 0; column <= def.resolution; ++column) {
      const float x = gridCoordinate(firstColumn + column, def.tileSize, def.resolution);
      const float y = height(x, z);
      builder.vertex({x, y, z}, slopeNormal(height, x, z, step), glm::vec2(x, z) / def.uvSize);
    }
  }
  // Seen from above, x runs right and z up the screen: columns along x, rows along z.
  builder.grid(0, def.resolution, def.resolution);
  return builder.finish();
}

HeightFunction makeNoiseHeight(const NoiseHeightDef& def) {
  meshdetail::requirePositive("height", "wavelength", def.wavelength);
  meshdetail::requireAtLeast("height", "octaves", def.octaves, 1);
  return [def](float x, float z) {
    float sum = def.base;
    float amplitude = def.amplitude;
    float frequency = 1.0f / def.wavelength;
    for (int octave = 0; octave < def.octaves; ++octave) {
      const auto seed =
          static_cast<std::uint32_t>(def.seed) + static_cast<std::uint32_t>(octave) * 101u;
      sum += amplitude * valueNoise(x * frequency, z * frequency, seed);
      amplitude *= 0.5f;
      frequency *= 2.0f;
    }
    return sum;
  };
}

}  // namespace lh
