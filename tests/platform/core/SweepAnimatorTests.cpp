// The to-and-fro sweep of an arm: stroke time, the listeners at both ends, parking and speed.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SweepAnimator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace lh {
namespace {

// Each test gets an arm that swings out to 90 degrees and back within one second, with counters on
// both listeners. At 60 frames a second one such stroke is 60 frames.
class Sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    // Cleared here as well as in the declaration, because one test calls SetUp again for each of
    // its cases.
    starts = ends = 0;
    GameObject& arm = Engine::instance().scene().createObject("Arm");
    sweep = &arm.addComponent<SweepAnimator>();
    sweep->angle = 90;
    sweep->strokeSeconds = 1.0f;
    sweep->onStrokeStart = [this] { ++starts; };
    sweep->onStrokeEnd = [this] { ++ends; };
  }
  void TearDown() override { Engine::instance().reset(); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) Engine::instance().frame(1.0 / 60);
  }
  SweepAnimator* sweep = nullptr;
  int starts = 0, ends = 0;
};

TEST_F(Sweep, StrokesLastTheirTimeOverTheSpeedAndReachTheirAngleHalfWay) {
  // A stroke lasts strokeSeconds / speed: 1 / 0.5 = 2 s, and 1 / 2 = 0.5 s.
  for (auto [speed, seconds] : {std::pair{1.0f, 1.0}, std::pair{0.5f, 2.0}, std::pair{2.0f, 0.5}}) {
    SCOPED_TRACE(speed);
    // Replaces the engine's scene and the arm, so sweep points to a new, unstarted animator for
    // this speed.
    SetUp();
    sweep->speed = speed;
    frames(int(seconds * 30));
    EXPECT_NEAR(sweep->currentAngle(), 90.0f, 1.0f) << "fully out half way through";
    // The extra frame keeps rounding in the summed 1/60 s steps from leaving the stroke just short
    // of its end.
    frames(int(seconds * 30) + 1);
    EXPECT_EQ(ends, 1);
    frames(int(seconds * 60 * 3));
    // Three more strokes on top of the first.
    EXPECT_EQ(ends, 4);
    frames(1);
    EXPECT_EQ(starts, 5) << "each stroke heard at its start, the next one at once";
  }
}

TEST_F(Sweep, AnArmHiddenAtTheEndOfAStrokeParksAtRestAndStartsAfreshWhenShown) {
  // The listener hides its own arm, so the object goes inactive while the animator is still in the
  // middle of its callback.
  sweep->onStrokeEnd = [this] { sweep->gameObject().setActive(false); };
  frames(61);
  EXPECT_FALSE(sweep->gameObject().activeSelf());
  const glm::quat rest = sweep->transform().localRotation();
  EXPECT_NEAR(glm::angle(rest), 0.0f, 1e-4f) << "back at the rest pose";
  frames(30);
  EXPECT_EQ(sweep->transform().localRotation(), rest) << "a parked arm stays put";
  sweep->gameObject().setActive(true);
  frames(30);
  // Half a stroke after being shown the arm is fully out, so its timing began afresh at that
  // moment.
  EXPECT_NEAR(sweep->currentAngle(), 90.0f, 1.0f);
}

TEST_F(Sweep, SwingsAboutItsAxisFromTheRestPoseItWokeIn) {
  const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
  GameObject& arm = Engine::instance().scene().createObject("Tilted");
  // Hidden while the tilt is set and the animator added, so that it wakes on the later
  // setActive(true) and finds the tilt as its rest pose.
  arm.setActive(false);
  arm.transform().setLocalRotation(tilt);
  auto& tilted = arm.addComponent<SweepAnimator>();
  tilted.angle = -60;
  arm.setActive(true);
  frames(20);
  // The swing is multiplied on the right, so it turns about the arm's own z axis, which is tilted
  // along with it.
  const glm::quat expected =
      tilt * glm::angleAxis(glm::radians(tilted.currentAngle()), glm::vec3(0, 0, 1));
  EXPECT_LT(tilted.currentAngle(), -10.0f) << "a negative angle swings the other way";
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(arm.transform().localRotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(Sweep, StandsStillWhileTheGameIsPaused) {
  // A quarter of the way through the stroke the arm is on its way out, so any progress would alter
  // the angle.
  frames(15);
  const float angle = sweep->currentAngle();
  Time::timeScale(0);
  frames(60);
  EXPECT_EQ(sweep->currentAngle(), angle);
  Time::timeScale(1);
}

}  // namespace
}  // namespace lh
