/*
 * Runs coroutine routines on a component through whole engine frames and counts how far each one
 * gets. The Routines fixture resets the shared Engine around every test and adds one Ticker, whose
 * coroutines bump public counters as they resume. A test starts a routine, advances with run and
 * reads the counters. Starting already executes the routine up to its first wait, so a counter can
 * move before any frame has run.
 */
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

class Ticker : public Component {
 public:
  int gameTicks = 0, realTicks = 0, frames = 0, childSteps = 0;
  bool parentResumed = false;

  Routine everyGameSecond() {
    while (true) {
      co_await waitSeconds(1);
      // Counted after the wait, so the first tick comes a full game second after the start.
      ++gameTicks;
    }
  }
  Routine everyRealSecond() {
    while (true) {
      co_await waitRealSeconds(1);
      ++realTicks;
    }
  }
  Routine everyFrame() {
    while (true) {
      // Counted before the wait, so starting the routine already gives 1.
      ++frames;
      co_await nextFrame();
    }
  }
  Routine child() {
    ++childSteps;
    co_await nextFrame();
    ++childSteps;
  }
  Routine parent() {
    co_await child();
    parentResumed = true;
  }
  Routine stopsSiblings() {
    co_await nextFrame();
    // Changes the owner's set of routines from inside one of them, while the engine is resuming
    // it.
    stopRoutine("frames");
    startRoutine(everyGameSecond(), "late");
  }
  Routine destroysOwner() {
    co_await nextFrame();
    destroy(gameObject());
    ++frames;  // still runs to its next suspension: the object is only freed at frame end
    co_await nextFrame();
    ++frames;
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    ticker = &Engine::instance().scene().createObject("Ticker").addComponent<Ticker>();
  }
  void TearDown() override { Engine::instance().reset(); }
  void run(int frames, double seconds = 0.1) {
    for (int i = 0; i < frames; ++i) Engine::instance().frame(seconds);
  }
  Ticker* ticker = nullptr;
};

TEST_F(Routines, GameTimeStandsStillAtScaleZeroWhileRealTimeRuns) {
  ticker->startRoutine(ticker->everyGameSecond());
  ticker->startRoutine(ticker->everyRealSecond());
  run(25);  // 2.5 s
  // 2.5 s lies half a second clear of the next tick, so rounding in the summed frame times cannot
  // change the count.
  EXPECT_EQ(ticker->gameTicks, 2);
  EXPECT_EQ(ticker->realTicks, 2);
  Time::timeScale(0);
  run(30);
  EXPECT_EQ(ticker->gameTicks, 2);
  // Real time went from 2.5 s to 5.5 s, passing the ticks at 3, 4 and 5.
  EXPECT_EQ(ticker->realTicks, 5);
  Time::timeScale(2);
  run(5);  // 1 s of game time at scale 2
  // Game time stood at 2.5 s and is now 2.5 + 5 * 0.1 * 2 = 3.5 s, past the third tick.
  EXPECT_EQ(ticker->gameTicks, 3);
}

TEST_F(Routines, StartRunsToTheFirstWaitAndEveryWaitLastsAFrame) {
  ticker->startRoutine(ticker->everyFrame(), "frames");
  EXPECT_EQ(ticker->frames, 1);
  run(3);
  EXPECT_EQ(ticker->frames, 4);
}

TEST_F(Routines, NamedRoutinesStopOneByOneOrAll) {
  ticker->startRoutine(ticker->everyFrame(), "frames");
  ticker->startRoutine(ticker->everyGameSecond(), "seconds");
  EXPECT_TRUE(ticker->isRoutineRunning("frames"));
  ticker->stopRoutine("frames");
  EXPECT_FALSE(ticker->isRoutineRunning("frames"));
  EXPECT_TRUE(ticker->isRoutineRunning("seconds"));
  ticker->stopAllRoutines();
  EXPECT_EQ(ticker->runningRoutineCount(), 0u);
  run(20);
  // The 1 dates from the start call. The 20 frames last 2 s, long enough for the other routine to
  // have ticked had it lived.
  EXPECT_EQ(ticker->frames, 1);
  EXPECT_EQ(ticker->gameTicks, 0);
}

TEST_F(Routines, RoutineMayStopItsSiblingsAndStartAnother) {
  ticker->startRoutine(ticker->everyFrame(), "frames");
  ticker->startRoutine(ticker->stopsSiblings());
  run(2);
  EXPECT_FALSE(ticker->isRoutineRunning("frames"));
  EXPECT_TRUE(ticker->isRoutineRunning("late"));
}

TEST_F(Routines, AwaitedRoutineRunsToItsEndFirst) {
  ticker->startRoutine(ticker->parent());
  EXPECT_EQ(ticker->childSteps, 1);
  EXPECT_FALSE(ticker->parentResumed);
  run(1);
  EXPECT_EQ(ticker->childSteps, 2);
  // The frame that ends the child also resumes the parent; no extra frame passes between them.
  EXPECT_TRUE(ticker->parentResumed);
  EXPECT_EQ(ticker->runningRoutineCount(), 0u);
}

TEST_F(Routines, HidingTheOwnerStopsItsRoutinesForGood) {
  ticker->startRoutine(ticker->everyFrame());
  ticker->gameObject().setActive(false);
  run(3);
  ticker->gameObject().setActive(true);
  run(3);
  EXPECT_EQ(ticker->frames, 1);
  // Hiding ended the old routine only: once shown again, the owner accepts a new one and returns a
  // nonzero id.
  EXPECT_EQ(ticker->startRoutine(ticker->everyFrame()) != 0, true);
}

TEST_F(Routines, RoutineOnAHiddenOwnerIsNotStarted) {
  ticker->gameObject().setActive(false);
  // An id of 0 means not started, and the body does not even run to its first wait.
  EXPECT_EQ(ticker->startRoutine(ticker->everyFrame()), 0u);
  EXPECT_EQ(ticker->frames, 0);
}

TEST_F(Routines, RoutineThatDestroysItsOwnerNeverResumesAgain) {
  ticker->startRoutine(ticker->destroysOwner());
  run(3);  // under the address sanitizer a resumed dead routine would be caught here
  // ticker dangles after these frames, so the test asks the scene instead of reading counters.
  EXPECT_EQ(Engine::instance().scene().find("Ticker"), nullptr);
}

}  // namespace
}  // namespace lh
