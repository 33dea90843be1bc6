// Ground tiles sampled from a height function on one global grid.
#include "platform/content/MeshInternal.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace lh {
namespace {

// World coordinate of global grid line `line`. Computed from the integer line alone (in double),
// so two tiles meeting at a line get the very same float.
float gridCoordinate(std::int64_t line, float tileSize, int resolution) {
  return static_cast<float>(static_cast<double>(line) * static_cast<double>(tileSize) /
                            static_cast<double>(resolution));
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
  meshdetail::requireCount("terrain", "resolution", def.resolution, 1);
  meshdetail::requirePositive("terrain", "uvSize", def.uvSize);
  const HeightFunction height = def.height ? def.height : [](float, float) { return 0.0f; };
  // Heights on the tile's grid lines plus one line beyond each edge: the slope at a vertex is the
  // central difference of its grid neighbours, which a neighbouring tile samples at the very same
  // coordinates, so both tiles get equal normals along their shared edge.
  const int lines = def.resolution + 3;
  std::vector<float> coordinateX(lines), coordinateZ(lines), heights(lines * lines);
  for (int k = 0; k < lines; ++k) {
    coordinateX[k] = gridCoordinate(std::int64_t{def.tile.x} * def.resolution + k - 1, def.tileSize,
                                    def.resolution);
    coordinateZ[k] = gridCoordinate(std::int64_t{def.tile.y} * def.resolution + k - 1, def.tileSize,
                                    def.resolution);
  }
  for (int row = 0; row < lines; ++row) {
    for (int column = 0; column < lines; ++column) {
      heights[row * lines + column] = height(coordinateX[column], coordinateZ[row]);
    }
  }
  MeshBuilder builder;
  for (int row = 1; row <= def.resolution + 1; ++row) {
    for (int column = 1; column <= def.resolution + 1; ++column) {
      const auto at = [&](int r, int c) { return heights[r * lines + c]; };
      const float dx = (at(row, column + 1) - at(row, column - 1)) /
                       (coordinateX[column + 1] - coordinateX[column - 1]);
      const float dz = (at(row + 1, column) - at(row - 1, column)) /
                       (coordinateZ[row + 1] - coordinateZ[row - 1]);
      const glm::vec3 position(coordinateX[column], at(row, column), coordinateZ[row]);
      builder.vertex(position, glm::normalize(glm::vec3(-dx, 1.0f, -dz)),
                     glm::vec2(position.x, position.z) / def.uvSize);
    }
  }
  // Seen from above, x runs right and z up the screen: columns along x, rows along z.
  builder.grid(0, def.resolution, def.resolution);
  return builder.finish();
}

HeightFunction makeNoiseHeight(const NoiseHeightDef& def) {
  meshdetail::requirePositive("height", "wavelength", def.wavelength);
  meshdetail::requireCount("height", "octaves", def.octaves, 1, 16);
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
