// The start-up timeline: phases in the order they end, each as long as the time since the mark
// before, nothing added once the first frame is on screen, and a summary naming every phase.
#include "platform/core/StartupTimeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace lh {
namespace {

TEST(StartupTimeline, PhasesFollowEachOtherAndCloseWithTheFirstFrame) {
  const double start = startup::millisecondsSinceProcessStart();
  EXPECT_GT(start, 0.0) << "the process ran before the test";
  startup::reset();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  startup::endPhase("window and context");
  startup::endPhase("scene content");
  ASSERT_TRUE(startup::finish());
  startup::endPhase("a later scene");
  EXPECT_FALSE(startup::finish()) << "closed once";
  EXPECT_TRUE(startup::finished());

  const std::vector<startup::Phase> phases = startup::phases();
  ASSERT_EQ(phases.size(), 2u);
  EXPECT_EQ(phases[0].name, "window and context");
  EXPECT_GE(phases[0].milliseconds, 19.0);
  EXPECT_LT(phases[0].cpuMilliseconds, 15.0) << "a sleeping thread spends no cpu";
  EXPECT_EQ(phases[1].name, "scene content");
  EXPECT_NEAR(startup::total(), phases[0].milliseconds + phases[1].milliseconds, 1e-9);
  EXPECT_LE(startup::total(), startup::millisecondsSinceProcessStart() - start);
  const std::string summary = startup::summary();
  EXPECT_EQ(summary.rfind("start-up ", 0), 0u) << summary;
  EXPECT_NE(summary.find("window and context "), std::string::npos) << summary;
  EXPECT_NE(summary.find(", scene content "), std::string::npos) << summary;
  EXPECT_EQ(summary.find("later"), std::string::npos) << summary;

  startup::reset();
  EXPECT_FALSE(startup::finished());
  EXPECT_TRUE(startup::phases().empty());
}

}  // namespace
}  // namespace lh
