// Extrusions: texture v in metres along the path, true widths round corners, banking, tubes.
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/content/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

namespace lh {
namespace {

constexpr float kHalfWidth = 3.5f;

ExtrusionDef road(std::vector<PathPoint> path) {
  ExtrusionDef def;
  def.profile = {{-kHalfWidth, 0.0f}, {kHalfWidth, 0.0f}};
  def.path = std::move(path);
  return def;
}

TEST(Extrusion, VIsTheDistanceAlongThePathInMetres) {
  // A straight run, then a right turn: 10 m + 15 m + 10 m.
  const MeshData strip =
      buildExtrusion(road({{{0, 0, 0}}, {{0, 0, 10}}, {{0, 0, 25}}, {{10, 0, 25}}}));
  ASSERT_TRUE(test::isWellFormed(strip));
  const float expected[] = {0.0f, 10.0f, 25.0f, 35.0f};
  ASSERT_EQ(strip.uvs.size(), 8u);
  for (std::size_t row = 0; row < 4; ++row) {
    EXPECT_FLOAT_EQ(strip.uvs[row * 2].y, expected[row]);
    EXPECT_FLOAT_EQ(strip.uvs[row * 2 + 1].y, expected[row]);
  }
  EXPECT_FLOAT_EQ(test::uvRange(strip).max.x, 2 * kHalfWidth);  // u in metres across by default
}

TEST(Extrusion, ProfileUSpansTheRoadTexture) {
  ExtrusionDef def = road({{{0, 0, 0}}, {{0, 0, 5}}});
  def.profile = {{-kHalfWidth, 0.0f}, {-1.0f, 0.0f}, {kHalfWidth, 0.0f}};
  def.profileU = {0.0f, 0.3f, 1.0f};
  const MeshData strip = buildExtrusion(def);
  for (std::size_t i = 0; i < strip.uvs.size(); ++i) {
    const float x = glm::dot(strip.positions[i], glm::vec3(1, 0, 0));
    const float u = x == -kHalfWidth ? 0.0f : x == -1.0f ? 0.3f : 1.0f;
    EXPECT_EQ(strip.uvs[i].x, u) << "vertex " << i;
  }
  EXPECT_EQ(test::mirroredUvTriangles(strip), 0u);
}

TEST(Extrusion, RoadFacesUpAndKeepsItsWidthRoundACorner) {
  const MeshData strip = buildExtrusion(road({{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}}));
  for (std::size_t t = 0; t < strip.triangleCount(); ++t) {
    EXPECT_GT(test::triangleNormal(strip, t).y, 0.9999f);
  }
  for (const auto& n : strip.normals) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
  // The corner vertices lie on both legs' edge lines, kHalfWidth from each centre line.
  const glm::vec3 left = strip.positions[2], right = strip.positions[3];
  EXPECT_NEAR(std::fabs(left.x), kHalfWidth, 1e-5f);
  EXPECT_NEAR(std::fabs(left.z - 10.0f), kHalfWidth, 1e-5f);
  EXPECT_NEAR(std::fabs(right.x), kHalfWidth, 1e-5f);
  EXPECT_NEAR(std::fabs(right.z - 10.0f), kHalfWidth, 1e-5f);
  EXPECT_LT(left.x, right.x);  // turning right, the left edge is the outside of the bend
  EXPECT_NEAR(test::surfaceArea(strip), 2 * kHalfWidth * 20.0, 1e-3);
}

TEST(Extrusion, BankedPathTiltsTheProfileWithItsUpVector) {
  const float bank = glm::radians(8.0f);
  const glm::vec3 up(std::sin(bank), std::cos(bank), 0.0f);
  const MeshData strip = buildExtrusion(road({{{0, 0, 0}, up}, {{0, 0, 30}, up}}));
  for (const auto& n : strip.normals) EXPECT_NEAR(glm::dot(n, up), 1.0f, 1e-6f);
  // Leaning up toward +x lowers the right-hand edge.
  EXPECT_LT(strip.positions[1].y, strip.positions[0].y);
}

TEST(Extrusion, SmoothClosedTubeIsOpenOnlyAtItsEnds) {
  ExtrusionDef rail;
  rail.profile.clear();
  constexpr int kSides = 8;
  for (int k = 0; k < kSides; ++k) {  // clockwise: the angle falls as k rises
    const float angle = -glm::two_pi<float>() * static_cast<float>(k) / kSides;
    rail.profile.push_back(0.05f * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  rail.closed = true;
  rail.smooth = true;
  rail.path = {{{0, 0.7f, 0}}, {{0, 0.7f, 4}}, {{3, 0.7f, 8}}};
  const MeshData tube = buildExtrusion(rail);
  ASSERT_TRUE(test::isWellFormed(tube));
  EXPECT_EQ(test::borderEdgeCount(tube), 2u * kSides);
  EXPECT_EQ(test::trianglesAgainstNormals(tube), 0u);
  EXPECT_EQ(tube.positions.size(), 3u * (kSides + 1));  // shared normals: one column per point
}

TEST(Extrusion, HardProfileCornersGetTheirOwnNormals) {
  ExtrusionDef kerb = road({{{0, 0, 0}}, {{0, 0, 2}}});
  kerb.profile = {{0.0f, 0.0f}, {0.0f, 0.15f}, {0.3f, 0.15f}};  // a face toward -x, then the top
  const MeshData mesh = buildExtrusion(kerb);
  std::size_t sideNormals = 0, topNormals = 0;
  for (const auto& n : mesh.normals) {
    sideNormals += glm::distance(n, glm::vec3(-1, 0, 0)) < 1e-6f;
    topNormals += glm::distance(n, glm::vec3(0, 1, 0)) < 1e-6f;
  }
  EXPECT_EQ(sideNormals, 4u);
  EXPECT_EQ(topNormals, 4u);
  EXPECT_EQ(test::trianglesAgainstNormals(mesh), 0u);
}

}  // namespace
}  // namespace lh
