// Wheels: closed tyre and rim, along x, told apart by colour, with real grooves.
#include "platform/content/MeshOps.h"
#include "platform/content/MeshShapes.h"
#include "platform/content/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace lh {
namespace {

// The axle lies along x, so only y and z count.
float distanceFromAxle(const glm::vec3& p) { return std::sqrt(p.y * p.y + p.z * p.z); }

TEST(Wheel, TyreAndRimAreEachClosedAndOutward) {
  const WheelDef def;
  const WheelParts parts = buildWheelParts(def);
  for (const MeshData* part : {&parts.tyre, &parts.rim}) {
    // This has to come first and stop the test, because the checks after it follow the indices
    // without testing them.
    ASSERT_TRUE(test::isWellFormed(*part));
    EXPECT_TRUE(test::isClosedAndConsistent(*part));
    EXPECT_EQ(test::degenerateTriangleCount(*part), 0u);
    EXPECT_EQ(test::trianglesAgainstNormals(*part), 0u);
    EXPECT_GT(test::signedVolume(*part), 0.0);
  }
  // The tyre is the ring between rim and tread, less its rounded shoulders and grooves.
  const double ring =
      glm::pi<double>() * (def.radius * def.radius - def.rimRadius * def.rimRadius) * def.width;
  // The full ring is the upper limit, as shoulders and grooves only take material away. Together
  // they may remove less than a tenth of it.
  EXPECT_LT(test::signedVolume(parts.tyre), ring);
  EXPECT_GT(test::signedVolume(parts.tyre), ring * 0.9);
}

TEST(Wheel, RollsAboutXWithinItsRadiusAndWidth) {
  const WheelDef def;
  const MeshBounds bounds = meshBounds(buildWheel(def));
  EXPECT_NEAR(bounds.min.x, -def.width / 2, 1e-6f);
  EXPECT_NEAR(bounds.max.x, def.width / 2, 1e-6f);
  // Negating the minima turns all four into positive distances. Each must reach the radius, so the
  // outline needs a vertex on or very close to both ends of the y and z axes.
  for (const float extent : {-bounds.min.y, bounds.max.y, -bounds.min.z, bounds.max.z}) {
    EXPECT_NEAR(extent, def.radius, 1e-3f);
  }
  // The hub cap is on the outer face, +x: the rim reaches further out there than at the back.
  const MeshBounds rim = meshBounds(buildWheelParts(def).rim);
  // The minimum is negative, so this compares how far the rim reaches to either side of the centre
  // plane.
  EXPECT_GT(rim.max.x, -rim.min.x);
}

TEST(Wheel, ColoursTellTyreFromRimAndMatchTheParts) {
  WheelDef def;
  def.tyreColor = {0.1f, 0.1f, 0.1f, 1.0f};
  def.rimColor = {0.9f, 0.8f, 0.1f, 1.0f};
  const WheelParts parts = buildWheelParts(def);
  const MeshData wheel = buildWheel(def);
  // The loop reads a colour for each position, so a shorter list must end the test here.
  ASSERT_EQ(wheel.colors.size(), wheel.positions.size());
  // The sum holds only if merging keeps both parts' vertices, even where tyre and rim meet at the
  // same radius.
  EXPECT_EQ(wheel.positions.size(), parts.tyre.positions.size() + parts.rim.positions.size());
  std::size_t tyre = 0, rim = 0;
  for (std::size_t i = 0; i < wheel.positions.size(); ++i) {
    const float r = distanceFromAxle(wheel.positions[i]);
    // Colour decides which part a vertex belongs to and the radius then confirms it. Vertices
    // exactly on rimRadius are valid for both, hence the small slack on either side.
    if (wheel.colors[i] == def.tyreColor) {
      ++tyre;
      EXPECT_GE(r, def.rimRadius - 1e-5f);
    } else {
      ASSERT_EQ(wheel.colors[i], def.rimColor) << "vertex " << i;
      ++rim;
      EXPECT_LE(r, def.rimRadius + 1e-5f);
    }
  }
  EXPECT_EQ(tyre, parts.tyre.positions.size());
  EXPECT_EQ(rim, parts.rim.positions.size());
}

TEST(Wheel, TreadGroovesCutToTheirDepthAndVanishWithoutBlocks) {
  WheelDef def;
  // Finds the smallest distance from the axle within the flat band of the tread. Vertices beyond
  // the shoulders are left out, since the sides run down towards the rim and would hide the groove
  // depth. The definition is a parameter because the test changes it between the calls.
  auto deepest = [](const MeshData& tyre, const WheelDef& d) {
    float lowest = d.radius;
    for (const auto& p : tyre.positions) {
      if (std::fabs(p.x) <= d.width / 2 - d.shoulder + 1e-4f)
        lowest = std::fmin(lowest, distanceFromAxle(p));
    }
    return lowest;
  };
  EXPECT_NEAR(deepest(buildWheelParts(def).tyre, def), def.radius - def.treadDepth, 1e-4f);
  // No blocks means no grooves between them, so the smallest distance in the band must rise from
  // radius - treadDepth to the radius itself.
  def.treadBlocks = 0;
  def.segments = 24;
  const MeshData slick = buildWheelParts(def).tyre;
  EXPECT_TRUE(test::isClosedAndConsistent(slick));
  EXPECT_NEAR(deepest(slick, def), def.radius, 1e-5f);
}

TEST(Wheel, RefusesPartsThatDoNotFit) {
  const auto withRim = [](float rimRadius) {
    WheelDef def;
    def.rimRadius = rimRadius;
    return def;
  };
  EXPECT_THROW(buildWheel(withRim(0.48f)), std::invalid_argument);  // no room for the shoulder
  WheelDef thin;
  thin.shoulder = 0.2f;  // wider than half the tyre
  EXPECT_THROW(buildWheel(thin), std::invalid_argument);
  // Zero spokes and zero blocks are valid settings, unlike sizes that don't fit.
  WheelDef noSpokesNoTread;
  noSpokesNoTread.spokes = 0;
  noSpokesNoTread.treadBlocks = 0;
  // The check runs on the merged wheel, so it also requires that tyre and rim have no welded edge
  // in common: such an edge would be counted twice in one direction.
  EXPECT_TRUE(test::isClosedAndConsistent(buildWheel(noSpokesNoTread)));
}

}  // namespace
}  // namespace lh
