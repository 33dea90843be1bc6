/*
 * Checks the scalar helpers at their edges: angles that wrap at 360, factors outside 0 to 1, an
 * empty range, steps longer than the way left, and damping that must settle without passing its
 * target.
 */
#include "platform/math/Scalar.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

namespace lh::math {
namespace {

TEST(Scalar, DeltaAngleTakesTheShortWayRound) {
  struct Case {
    float from, to, expected;
  };
  // 540 is the same heading as 180, and an exact half turn comes out as +180, not -180.
  for (const Case& c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, 540, 180},
                        Case{-720, 90, 90}, Case{90, 90, 0}}) {
    EXPECT_NEAR(deltaAngle(c.from, c.to), c.expected, 1e-4) << c.from << " -> " << c.to;
  }
  // 350 plus half of the 20 degree way; the result is not wrapped back to 0.
  EXPECT_NEAR(lerpAngle(350, 10, 0.5f), 360, 1e-4);
}

TEST(Scalar, InterpolationClampsAndMoveTowardsNeverOvershoots) {
  EXPECT_EQ(lerp(0, 10, 1.5f), 10);
  EXPECT_EQ(lerpUnclamped(0, 10, 1.5f), 15);
  EXPECT_EQ(clamp01(-2), 0);
  // A range of zero width would divide by zero; it gives 0 instead.
  EXPECT_EQ(inverseLerp(5, 5, 7), 0);
  EXPECT_EQ(inverseLerp(0, 10, 2.5f), 0.25f);
  EXPECT_EQ(moveTowards(0, 1, 0.3f), 0.3f);
  EXPECT_EQ(moveTowards(0.9f, 1, 0.3f), 1);
  EXPECT_EQ(moveTowards(1, -1, 5), -1);
  EXPECT_FLOAT_EQ(glm::length(moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2)), 2);
  EXPECT_NEAR(repeat(-30, 360), 330, 1e-4);
}

TEST(Scalar, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
  float value = 0, velocity = 0;
  float highest = 0;
  for (int i = 0; i < 600; ++i) {
    value = smoothDamp(value, 10, velocity, 0.3f, 1.0f / 60);
    highest = std::max(highest, value);
  }
  EXPECT_NEAR(value, 10, 1e-3);
  EXPECT_LE(highest, 10.0f);
  EXPECT_EQ(smoothDamp(3, 10, velocity, 0.3f, 0), 3) << "no time, no movement";
  float angleVelocity = 0;
  EXPECT_GT(smoothDampAngle(350, 10, angleVelocity, 0.2f, 0.05f), 350) << "goes up through 360";
}

}  // namespace
}  // namespace lh::math
