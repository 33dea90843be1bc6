/*
 * Pins down the rotation conventions that callers of the angle helpers depend on: degrees, axis
 * directions, the order of the Euler angles and the range they are read back in. A parameterised
 * table rotates the forward and up axes and then converts the quaternion back to angles. The
 * separate tests cover look rotations, interpolation, signed angles and limited turning.
 */
#include "platform/math/Angles.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

namespace lh::math {
namespace {

// Compares component by component, so each of x, y and z has to lie within the tolerance.
bool near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, tolerance));
}

struct EulerCase {
  glm::vec3 euler;
  glm::vec3 forwardAfter;  // where the forward axis points after the rotation
  glm::vec3 upAfter;
};

class EulerConvention : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerConvention, RotatesAxesAsTheGameExpects) {
  const EulerCase c = GetParam();
  const glm::quat q = fromEuler(c.euler);
  EXPECT_TRUE(near(q * forward, c.forwardAfter))
      << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  EXPECT_TRUE(near(q * up, c.upAfter));
  // Reading back gives the same rotation, every angle in [0, 360).
  const glm::vec3 back = toEuler(q);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(back[i], 0.0f);
    EXPECT_LT(back[i], 360.0f);
  }
  // Compares rotations, not angle triples, because different triples can mean the same turn. At a
  // pitch of 90, for example, yaw and roll turn about the same line.
  EXPECT_LT(angle(fromEuler(back), q), 0.01f);
}

// Left-handed, y up: a positive yaw turns forward towards the right; a positive pitch tips the
// nose down; z (roll) applies first, then x, then y.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerConvention,
    ::testing::Values(
        EulerCase{{0, 0, 0}, forward, up}, EulerCase{{0, 90, 0}, right, up},
        EulerCase{{0, -90, 0}, -right, up}, EulerCase{{90, 0, 0}, -up, forward},
        EulerCase{{0, 0, 90}, forward, -right}, EulerCase{{90, 90, 0}, -up, right},
        EulerCase{{0, 90, 90}, right, forward},
        EulerCase{{30, 45, 60},
                  fromEuler({30, 45, 60}) * forward,
                  angleAxis(45, up) * (angleAxis(30, right) * (angleAxis(60, forward) * up))},
        EulerCase{{-10, 370, 0}, fromEuler({350, 10, 0}) * forward, fromEuler({350, 10, 0}) * up}));

TEST(Euler, ReadsBackCanonicalAngles) {
  // -10 + 360 = 350 and 370 - 360 = 10, while 5 is already in range.
  EXPECT_TRUE(near(toEuler(fromEuler({-10, 370, 5})), {350, 10, 5}, 1e-3f));
  EXPECT_TRUE(near(toEuler(fromEuler({20, 200, 300})), {20, 200, 300}, 1e-3f));
}

TEST(LookRotation, PointsForwardAtTheTargetWithUpKept) {
  const glm::quat q = lookRotation({1, 0, 1});
  EXPECT_TRUE(near(q * forward, glm::normalize(glm::vec3(1, 0, 1))));
  EXPECT_TRUE(near(q * up, up));
  EXPECT_NEAR(toEuler(q).y, 45, 1e-3);
  // A zero vector has no direction to look in; the result leaves forward where it was.
  EXPECT_TRUE(near(lookRotation({0, 0, 0}) * forward, forward));
  EXPECT_TRUE(near(lookRotation({0, 5, 0}) * forward, up)) << "straight up still looks up";
}

TEST(Slerp, VectorsInterpolateAngleAndLength) {
  // Halfway, the length is (2 + 4) / 2 = 3 and the direction is 45 degrees from either end.
  const glm::vec3 half = slerp(glm::vec3(2, 0, 0), glm::vec3(0, 0, 4), 0.5f);
  EXPECT_NEAR(glm::length(half), 3, 1e-4);
  EXPECT_NEAR(angle(half, {1, 0, 0}), 45, 1e-3);
  // t = 2 is held at 1, which gives the end vector.
  EXPECT_TRUE(near(slerp(glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), 2.0f), {0, 0, 1}));
  const glm::quat q = slerp(fromEuler({0, 0, 0}), fromEuler({0, 90, 0}), 0.5f);
  EXPECT_NEAR(toEuler(q).y, 45, 1e-3);
}

TEST(Angles, SignedAngleAndYawTurn) {
  EXPECT_NEAR(signedAngle(forward, right, up), 90, 1e-4);
  // The third argument is the axis that decides the sign, so swapping the first two flips it.
  EXPECT_NEAR(signedAngle(right, forward, up), -90, 1e-4);
  EXPECT_TRUE(near(rotateByYaw({0, 0, 2}, 90), {2, 0, 0}));
  EXPECT_NEAR(angle(fromEuler({0, 10, 0}), fromEuler({0, 50, 0})), 40, 1e-3);
  EXPECT_NEAR(toEuler(rotateTowards(fromEuler({0, 0, 0}), fromEuler({0, 90, 0}), 30)).y, 30, 1e-3);
}

}  // namespace
}  // namespace lh::math
