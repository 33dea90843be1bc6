// Cruise control on the cab buttons and the controls: engaging above 60 km/h, the throttle it
// hands to the truck, each way it is cancelled, the button's colours, one regulation at a time,
// and the regulation's corrections.
#include <gtest/gtest.h>

#include "ControlsRig.h"
#include "truck/controls/CruiseRegulation.h"

namespace lh::truck {

namespace test {
namespace {

// The button's colour sits on the inner image, a child of the button that is tapped.
glm::vec4 ccColour(DriveRig& rig) { return rig.component<lh::UiImage>("UI/Controls/CC/CC").color; }

// A truck at `speed` with cruise control pressed once, the first frame already played.
void engageAt(DriveRig& rig, float speed) {
  // Speed is set after this frame and before the tap, because the press judges the speed it finds.
  // The tap plays two more frames, so the finger is already up on return.
  rig.frame();
  rig.truck->speed = speed;
  rig.truck->maxspeed = 110;
  rig.tap("UI/Controls/CC");
}

// The limit itself is refused: 60 flashes red while 61 engages. The expected throttle is speed
// over the 110 km/h set by engageAt, so 95 km/h gives 95 / 110, about 0.86.
TEST(CruiseControl, EngagesOnlyAboveSixtyWithTheShareOfTopSpeedAsThrottle) {
  struct Case {
    float speed;
    bool engages;
  };
  for (const Case& c : {Case{40, false}, Case{60, false}, Case{61, true}, Case{95, true}}) {
    SCOPED_TRACE(c.speed);
    DriveRig rig;
    engageAt(rig, c.speed);
    EXPECT_EQ(rig.truck->isCCOn, c.engages);
    if (c.engages) {
      EXPECT_FLOAT_EQ(rig.buttons().ccSpeed, c.speed);
      EXPECT_FLOAT_EQ(rig.controls().ccInput, c.speed / 110);
      EXPECT_EQ(ccColour(rig), kButtonActive);
      // One more frame lets the controls hand the new throttle on to the truck.
      rig.frame();
      EXPECT_FLOAT_EQ(rig.truck->gasInput, rig.controls().ccInput)
          << "the controls pass the held throttle, not the pedal";
    } else {
      EXPECT_EQ(ccColour(rig), kButtonRefused) << "a refused press flashes red";
      // Just past the half second of the flash, so the colour must have gone back.
      rig.seconds(0.6);
      EXPECT_EQ(ccColour(rig), kButtonInactive) << "for half a second";
    }
  }
}

// Each case gets a fresh rig engaged at 80 km/h. The truck's flag and the CheckCC routine are
// checked together, since a cancel must end both; the last case shows that braking with the low
// beam on leaves both running.
TEST(CruiseControl, EachWayOfCancellingSwitchesItOffWithTheFlashWhereItWarns) {
  struct Case {
    const char* way;
    std::function<void(DriveRig&)> act;
    bool cancels;
  };
  const Case cases[] = {
      {"the button again", [](DriveRig& rig) { rig.tap("UI/Controls/CC"); }, true},
      {"below 40 km/h",
       [](DriveRig& rig) {
         // One below the limit, and far under the 60 needed to engage, so engaging and cancelling
         // use different thresholds.
         rig.truck->speed = 39;
         rig.frame();
       },
       true},
      {"the gas pedal",
       [](DriveRig& rig) {
         rig.press("UI/Controls/Gas", 1);
         rig.frame();
       },
       true},
      {"the brake with the low beam off",
       [](DriveRig& rig) {
         rig.press("UI/Controls/Brake", 1);
         rig.frame();
       },
       true},
      {"the retarder with the low beam off",
       [](DriveRig& rig) {
         rig.press("UI/Controls/Retarder", 1);
         rig.frame();
       },
       true},
      {"the brake with the low beam on",
       [](DriveRig& rig) {
         rig.buttons().OnClick("Headlight");
         rig.press("UI/Controls/Brake", 1);
         // Holds the brake for 30 frames, where the cancelling cases need a single one.
         rig.seconds(0.5);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    DriveRig rig;
    engageAt(rig, 80);
    ASSERT_TRUE(rig.truck->isCCOn);
    c.act(rig);
    EXPECT_EQ(rig.truck->isCCOn, !c.cancels);
    EXPECT_EQ(rig.buttons().isRoutineRunning("CheckCC"), !c.cancels);
    if (c.cancels) {
      EXPECT_EQ(ccColour(rig), kButtonRefused);
    }
  }
}

// With the tap in engageAt the presses go on, off, on. The cancel in the middle starts a red flash
// that is still running when cruise control engages again.
TEST(CruiseControl, OneRegulationRunsWhateverThePressesAndALaneChangeKeepsIt) {
  DriveRig rig;
  engageAt(rig, 80);
  rig.tap("UI/Controls/CC");
  rig.tap("UI/Controls/CC");
  EXPECT_TRUE(rig.truck->isCCOn) << "pressed again right after a cancel, it engages for good";
  // Outlasts the half-second flash begun by the cancel.
  rig.seconds(0.6);
  EXPECT_TRUE(rig.truck->isCCOn) << "the end of the earlier flash does not switch it off";
  EXPECT_EQ(ccColour(rig), kButtonActive);
  // Neither a second regulation nor a leftover flash may remain.
  EXPECT_EQ(rig.buttons().runningRoutineCount(), 1u);
  rig.buttons().OnClick("LeftIndicator");
  rig.seconds(6);  // the indicator switches itself off after ten half-periods
  EXPECT_TRUE(rig.buttons().isRoutineRunning("CheckCC"));
  // 15 km/h above the held 80, far outside the band, so the next correction must cut the throttle.
  rig.truck->speed = 95;
  // Long enough for one correction, which comes every 3 s; the throttle started at 80 / 110, about
  // 0.73.
  rig.seconds(3.1);
  EXPECT_LT(rig.controls().ccInput, 80.0f / 110) << "still regulating after the lane change";
}

TEST(CruiseControl, TheRegulationHoldsInsideThreeKmhAndCorrectsAgainstErrorAndTrend) {
  enum Move { Keep, Lower, Raise };
  struct Case {
    const char* what;
    float speed, lastSpeed;  // km/h, held at 80
    Move move;
  };
  const Case cases[] = {
      {"steady inside the band", 82, 82, Keep},
      {"inside and drifting slowly", 79, 80, Keep},
      {"about to leave the band upwards", 82.5f, 80, Lower},
      {"above the band", 85, 85, Lower},
      {"far above", 95, 95, Lower},
      {"below the band", 76, 76, Raise},
      {"far below and still losing", 70, 74, Raise},
      {"above but falling back fast", 84, 90, Raise},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float change = cruiseThrottle(0.5f, c.speed, c.lastSpeed, 80) - 0.5f;
    switch (c.move) {
      case Keep:
        // Exact equality is meant: inside the band the throttle must come back untouched.
        EXPECT_EQ(change, 0.0f);
        break;
      case Lower:
        EXPECT_LE(change, -0.03f) << "at least the 0.03 step";
        break;
      case Raise:
        EXPECT_GE(change, 0.03f);
        break;
    }
  }
  // 15 km/h too fast must leave less throttle than 5 too fast, both with a steady speed.
  EXPECT_LT(cruiseThrottle(0.5f, 95, 95, 80), cruiseThrottle(0.5f, 85, 85, 80))
      << "further off, a larger correction";
  EXPECT_GT(cruiseThrottle(0.5f, 70, 72, 80), cruiseThrottle(0.5f, 76, 76, 80));
  // 20 km/h too slow and still losing 10 calls for more than the 0.01 left, so the result stops at
  // exactly 1.
  EXPECT_EQ(cruiseThrottle(0.99f, 60, 70, 80), 1.0f) << "never beyond full throttle";
  EXPECT_EQ(cruiseThrottle(0.01f, 99, 90, 80), 0.0f) << "nor below closed";
}

}  // namespace
}  // namespace test

}  // namespace lh::truck
