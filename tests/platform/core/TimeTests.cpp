#include "platform/core/Time.h"

#include <gtest/gtest.h>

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
  for (int i = 0; i < c.frames; ++i) steps += Time::beginFrame(c.frameSeconds);
  EXPECT_EQ(steps, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         ::testing::Values(StepCase{1, 1.0f / 120, 1.0 / 60, 60, 120},
                                           StepCase{0.02f, 0.0004f, 1.0 / 60, 60, 50},
                                           StepCase{0.02f, 0.0004f, 1.0 / 60, 6, 5},
                                           StepCase{0, 1.0f / 120, 1.0 / 60, 60, 0},
                                           StepCase{1, 0, 1.0 / 60, 60, 0}));

TEST(Time, LongFrameIsCappedAndStepsPerFrameAreLimited) {
  Time::reset();
  Time::fixedDeltaTime(1.0f / 120);
  const int steps = Time::beginFrame(5.0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3);
  EXPECT_EQ(steps, Time::maximumFixedSteps());
  EXPECT_LE(Time::beginFrame(1.0 / 120), 2) << "the dropped backlog does not come back";
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 5.0 + 1.0 / 120);
  Time::reset();
}

TEST(Time, ScaledAndUnscaledClocksDiverge) {
  Time::reset();
  Time::timeScale(0.5f);
  Time::beginFrame(0.2);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.2f);
  Time::beginFixedStep();
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
  Time::endFixedStep();
  Time::reset();
}

}  // namespace
}  // namespace lh
