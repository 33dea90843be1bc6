/*
 * Checks gravityFromOrientation against a table of phone poses: angles in degrees go in, and a
 * unit gravity vector in the axes of the rotated screen comes out.
 */
#include "platform/input/PageEvents.h"

#include <gtest/gtest.h>

namespace {

struct TiltCase {
  const char* held;
  float beta, gamma, screenAngle;
  glm::vec3 gravity;
};

// The page's angles of a phone held in known ways, and where gravity points on its screen.
TEST(PageTilt, GravityFollowsThePhoneAndTheScreenRotation) {
  const TiltCase cases[] = {
      {"flat on a table", 0, 0, 0, {0, 0, -1}},
      {"upright in portrait", 90, 0, 0, {0, -1, 0}},
      {"flat, right edge down", 0, 30, 0, {0.5f, 0, -0.8660254f}},
      {"upright in landscape, top to the left", 0, -90, 90, {0, -1, 0}},
      {"upright in landscape, top to the right", 0, 90, 270, {0, -1, 0}},
      {"landscape tilted so the screen's right goes down", 30, 0, 90, {0.5f, 0, -0.8660254f}},
      {"flat in landscape", 0, 0, 90, {0, 0, -1}},
  };
  for (const TiltCase& c : cases) {
    // With gamma 30 and the rest 0, x is sin 30 = 0.5 and z is -cos 30 = -0.866; -z points out
    // through the back of the phone.
    const glm::vec3 gravity = lh::gravityFromOrientation(c.beta, c.gamma, c.screenAngle);
    EXPECT_NEAR(gravity.x, c.gravity.x, 1e-5f) << c.held;
    EXPECT_NEAR(gravity.y, c.gravity.y, 1e-5f) << c.held;
    EXPECT_NEAR(gravity.z, c.gravity.z, 1e-5f) << c.held;
  }
}

}  // namespace
