// Terrain tiles: placed on the global grid, shaded by the slope, seam-free between neighbours.
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/content/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace lh {
namespace {

// Every call builds a new height function from the same constants, so two tiles agree along their
// edge only if the noise depends on nothing but its definition and the position.
TerrainTileDef hillyTile(glm::ivec2 tile, float tileSize, int resolution) {
  TerrainTileDef def;
  def.tile = tile;
  def.tileSize = tileSize;
  def.resolution = resolution;
  def.height = makeNoiseHeight({12.0f, 25.0f, 150.0f, 4, 9});
  return def;
}

struct SeamCase {
  std::string name;
  glm::ivec2 tile;
  bool eastNeighbour;  // otherwise the one to the north (+z)
  float tileSize;
  int resolution;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.name; }

class TerrainSeam : public ::testing::TestWithParam<SeamCase> {};

// The two tiles are built independently and then compared without tolerance, since even a
// difference in the last bit could open a crack between them.
TEST_P(TerrainSeam, NeighboursShareEdgeVerticesBitForBit) {
  const SeamCase& c = GetParam();
  const glm::ivec2 next = c.tile + (c.eastNeighbour ? glm::ivec2(1, 0) : glm::ivec2(0, 1));
  const MeshData a = buildTerrainTile(hillyTile(c.tile, c.tileSize, c.resolution));
  const MeshData b = buildTerrainTile(hillyTile(next, c.tileSize, c.resolution));
  // A row of `resolution` cells has one more vertex than cells, hence also the `<=` in the loop,
  // which takes in both corners of the edge.
  const int stride = c.resolution + 1;
  for (int k = 0; k <= c.resolution; ++k) {
    // Vertices are stored row by row (z), column by column (x).
    const int onA = c.eastNeighbour ? k * stride + c.resolution : c.resolution * stride + k;
    // With resolution 16 the stride is 17. For k = 2 the eastern edge pairs vertex 2 * 17 + 16 =
    // 50 of a with 34 of b, and the northern edge pairs 16 * 17 + 2 = 274 with 2.
    const int onB = c.eastNeighbour ? k * stride : k;
    EXPECT_EQ(a.positions[onA], b.positions[onB]) << "edge vertex " << k;
    // Equal positions alone would still leave a visible line in the shading, so the normals must
    // match as well.
    EXPECT_EQ(a.normals[onA], b.normals[onB]) << "edge vertex " << k;
  }
}

// The lambda turns each name into part of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tiles, TerrainSeam,
    ::testing::Values(SeamCase{"East", {0, 0}, true, 64.0f, 16},
                      SeamCase{"North", {0, 0}, false, 64.0f, 16},
                      SeamCase{"AcrossTheOrigin", {-1, -1}, true, 50.0f, 7},
                      SeamCase{"NorthAcrossTheOrigin", {3, -1}, false, 50.0f, 7},
                      // Far out, with a cell size floats cannot hold exactly: tiles where
                      // tile * size + resolution * cell rounds differently from the next tile's
                      // own corner, so only a shared global grid keeps the edge together.
                      SeamCase{"FarEast", {603, -412}, true, 100.0f / 3.0f, 13},
                      SeamCase{"FarNorth", {-904, -697}, false, 100.0f / 3.0f, 13}),
    [](const auto& test) { return test.param.name; });

TEST(Terrain, NormalsFollowTheSlopeOfTheHeightFunction) {
  TerrainTileDef def;
  def.tile = {1, -2};
  def.tileSize = 40.0f;
  def.resolution = 5;
  def.height = [](float x, float z) { return 0.25f * x - 0.5f * z + 3.0f; };
  const MeshData tile = buildTerrainTile(def);
  ASSERT_TRUE(test::isWellFormed(tile));
  // For a height h(x, z) the upward normal is (-dh/dx, 1, -dh/dz) before scaling. The slopes here
  // are 0.25 and -0.5, which gives (-0.25, 1, 0.5) everywhere on the plane.
  const glm::vec3 slopeNormal = glm::normalize(glm::vec3(-0.25f, 1.0f, 0.5f));
  for (std::size_t i = 0; i < tile.positions.size(); ++i) {
    const glm::vec3& p = tile.positions[i];
    // The height function gets the vertex's own x and z, which works because positions are global
    // and not relative to the tile's corner.
    EXPECT_NEAR(p.y, def.height(p.x, p.z), 1e-4f);
    EXPECT_NEAR(glm::distance(tile.normals[i], slopeNormal), 0.0f, 1e-4f) << "vertex " << i;
  }
  for (std::size_t t = 0; t < tile.triangleCount(); ++t) {
    // A dot product of 1 also fixes the winding: a triangle wound the other way would give -1.
    EXPECT_NEAR(glm::dot(test::triangleNormal(tile, t), slopeNormal), 1.0f, 1e-4f);
  }
  const MeshBounds bounds = meshBounds(tile);
  // Tile (1, -2) of size 40 starts at x = 40 and z = -80 and ends one size further along each
  // axis.
  EXPECT_EQ(bounds.min.x, 40.0f);
  EXPECT_EQ(bounds.max.x, 80.0f);
  EXPECT_EQ(bounds.min.z, -80.0f);
  EXPECT_EQ(bounds.max.z, -40.0f);
}

TEST(Terrain, FlatWithoutAHeightFunctionAndUvInRepeatsOfUvSize) {
  TerrainTileDef def;
  def.tileSize = 16.0f;
  def.resolution = 2;
  def.uvSize = 4.0f;
  const MeshData tile = buildTerrainTile(def);
  // Two by two cells with two triangles each make 8.
  EXPECT_EQ(tile.triangleCount(), 8u);
  for (const auto& p : tile.positions) EXPECT_EQ(p.y, 0.0f);
  // A tile 16 wide with a texture repeat of 4 runs to 16 / 4 = 4 in both u and v.
  EXPECT_EQ(test::uvRange(tile).max, glm::vec2(4.0f));
  EXPECT_EQ(test::mirroredUvTriangles(tile), 0u);
  EXPECT_EQ(test::trianglesAgainstNormals(tile), 0u);
}

TEST(NoiseHeight, IsDeterministicPerSeedAndStaysWithinItsOctaves) {
  const NoiseHeightDef def{5.0f, 8.0f, 60.0f, 3, 42};
  const HeightFunction first = makeNoiseHeight(def);
  const HeightFunction again = makeNoiseHeight(def);
  NoiseHeightDef otherSeed = def;
  otherSeed.seed = 43;
  const HeightFunction other = makeNoiseHeight(otherSeed);
  int differing = 0;
  // Starting from the infinities lets the first sample set both extremes.
  float lowest = INFINITY, highest = -INFINITY;
  for (int i = -20; i <= 20; ++i) {
    for (int j = -20; j <= 20; ++j) {
      const float x = 13.7f * i, z = 9.3f * j;
      const float h = first(x, z);
      ASSERT_EQ(h, again(x, z));
      differing += h != other(x, z);
      lowest = std::fmin(lowest, h);
      highest = std::fmax(highest, h);
    }
  }
  // The grid has 41 * 41 = 1681 samples, so this leaves room for a few points where two seeds
  // happen to agree.
  EXPECT_GT(differing, 1500);
  // Each of the three octaves has half the amplitude of the one before, so the sum can't leave 5 *
  // 1.75 = 8.75 either side of the base.
  const float reach = def.amplitude * (1.0f + 0.5f + 0.25f);
  EXPECT_GE(lowest, def.base - reach);
  EXPECT_LE(highest, def.base + reach);
  EXPECT_GT(highest - lowest, def.amplitude);  // hills, not a flat plain
}

}  // namespace
}  // namespace lh
