/*
 * Checks how Time turns real frame lengths into scaled game time and a number of fixed steps.
 * beginFrame takes a frame's real seconds, moves the clocks on and returns the steps owed;
 * beginFixedStep and endFixedStep bracket a single step. The state is static, so each test resets
 * it before and after its work.
 */
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace lh {
namespace {

struct StepCase {
  float scale;
  float fixedStep;
  double frameSeconds;
  int frames;
  int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {
 protected:
  void SetUp() override { Time::reset(); }
  void TearDown() override { Time::reset(); }
};

TEST_P(FixedSteps, RunAsManyStepsAsGameTimeOwes) {
  const StepCase c = GetParam();
  Time::timeScale(c.scale);
  Time::fixedDeltaTime(c.fixedStep);
  int steps = 0;
  // Whatever is left over after a frame's whole steps carries on to the next frame, so only the
  // sum over the frames is fixed.
  for (int i = 0; i < c.frames; ++i) steps += Time::beginFrame(c.frameSeconds);
  EXPECT_EQ(steps, c.expectedSteps);
}

// In the second row one real second is 0.02 s of game time, and 0.02 / 0.0004 = 50 steps. A frame
// there is shorter than a step, so some frames owe none. A scale of zero or a step of zero yields
// no steps.
INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         ::testing::Values(StepCase{1, 1.0f / 120, 1.0 / 60, 60, 120},
                                           StepCase{0.02f, 0.0004f, 1.0 / 60, 60, 50},
                                           StepCase{0.02f, 0.0004f, 1.0 / 60, 6, 5},
                                           StepCase{0, 1.0f / 120, 1.0 / 60, 60, 0},
                                           StepCase{1, 0, 1.0 / 60, 60, 0}));

TEST(Time, LongFrameIsCappedAndStepsPerFrameAreLimited) {
  Time::reset();
  Time::fixedDeltaTime(1.0f / 120);
  // Uncapped, 5 s would owe 600 steps.
  const int steps = Time::beginFrame(5.0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3);
  EXPECT_EQ(steps, Time::maximumFixedSteps());
  // The frame itself owes one step, and a leftover fraction may complete a second.
  EXPECT_LE(Time::beginFrame(1.0 / 120), 2) << "the dropped backlog does not come back";
  // The real-time clock counts the whole 5 s, untouched by the cap.
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 5.0 + 1.0 / 120);
  Time::reset();
}

// A slow machine's game runs at real speed down to three frames a second, and slower than that
// the game slows down rather than owing more work each frame.
TEST(Time, GameTimeKeepsUpWithRealTimeDownToThreeFramesASecond) {
  for (double fps : {60.0, 20.0, 7.0, 4.0, 3.0}) {
    Time::reset();
    Time::fixedDeltaTime(1.0f / 120);
    int steps = 0;
    // Twelve real seconds at each rate, such as 84 frames at 7 fps.
    const int frames = int(std::lround(12.0 * fps));
    for (int i = 0; i < frames; ++i) steps += Time::beginFrame(1.0 / fps);
    // One step of tolerance, as the last part of a step may still be pending.
    EXPECT_NEAR(steps / 120.0, 12.0, 1.0 / 120) << fps << " fps";
  }
  Time::reset();
  Time::fixedDeltaTime(1.0f / 120);
  int most = 0;
  for (int i = 0; i < 20; ++i) most = std::max(most, Time::beginFrame(1.0));
  // A third of a second at 120 steps a second is 40.
  EXPECT_EQ(most, 40) << "a one-second frame runs a third of a second, never a growing backlog";
  Time::reset();
}

TEST(Time, ScaledAndUnscaledClocksDiverge) {
  Time::reset();
  Time::timeScale(0.5f);
  Time::beginFrame(0.2);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
  Time::beginFixedStep();
  // Inside a fixed step deltaTime reads as the step length rather than the frame's 0.1 s.
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
  Time::endFixedStep();
  Time::reset();
}

}  // namespace
}  // namespace lh
