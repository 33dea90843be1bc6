// The on-screen controls: pedal and arrow ramps, tilt, the wheel, the schemes' layouts, brake
// lamps and the pedal sounds, and cruise control's hand-over.
#include <gtest/gtest.h>

#include "ControlsRig.h"

namespace lh::truck {

namespace test {
namespace {

// Frames of 60 Hz until `done` holds, at most `limit`; -1 when it never does.
template <class Done>
int framesUntil(DriveRig& rig, Done done, int limit = 2000) {
  // The condition is tested after each frame, so a result is at least 1. The -1 for a timeout
  // turns into a small negative time in the callers' sums, which fails their comparison instead of
  // passing unnoticed.
  for (int i = 1; i <= limit; ++i) {
    rig.frame();
    if (done()) return i;
  }
  return -1;
}

// Each frame adds f = 1/120 s of ramp whatever the frame rate, so at 60 Hz the pedal needs
// twice as many frames as the seconds say.
TEST(DrivingControls, PedalsAndArrowsRampAtTheirRates) {
  struct Case {
    const char* control;
    // A pointer to member lets one loop read a different field of the same controls object in each
    // case.
    float MobileButtons::*value;
    // Rates are in pedal travel per second of ramp time, from 0 to 1 and back.
    float pressRate, releaseRate;
  };
  const Case cases[] = {
      {"UI/Controls/Gas", &MobileButtons::gasInput, 0.75f, 1.5f},
      {"UI/Controls/Brake", &MobileButtons::brakeInput, 1.0f, 1.5f},
      {"UI/Controls/Button/Left", &MobileButtons::leftInput, 0.455f, 0.855f},
      {"UI/Controls/Button/Right", &MobileButtons::rightInput, 0.455f, 0.855f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    DriveRig rig;
    MobileButtons& controls = rig.controls();
    // The step is read from Time, so the frame counts below turn into ramp seconds by the same
    // unit the controls add each frame.
    const float f = lh::Time::fixedDeltaTime();
    // The second argument identifies the finger; release takes the same number to lift it.
    rig.press(c.control, 3);
    // Gas at 0.75 needs 1.333 s of ramp, which is 160 frames of 1/120 s. The tolerance of two
    // steps leaves room for the frame in which the press arrives and for the rounding up to a
    // whole frame.
    const int toFull = framesUntil(rig, [&] { return controls.*c.value >= 1.0f; });
    EXPECT_NEAR(toFull * f, 1.0f / c.pressRate, 2 * f);
    rig.release(3);
    // The way down has its own rate: gas at 1.5 takes 0.667 s of ramp, or 80 frames, half of what
    // the press took.
    const int toZero = framesUntil(rig, [&] { return controls.*c.value <= 0.0f; });
    EXPECT_NEAR(toZero * f, 1.0f / c.releaseRate, 2 * f);
  }
}

// Each control gets its own finger number, so gas, arrow, brake and retarder can be held together
// and let go one by one.
TEST(DrivingControls, PedalsAndSteeringReachTheTruckAndTheRetarderBrakesAtATenth) {
  DriveRig rig;
  rig.press("UI/Controls/Gas", 1);
  rig.press("UI/Controls/Button/Right", 2);
  // One second is 60 frames, so half a second of ramp: gas reaches 0.375, clear of the 0.3 asked
  // for below, and the arrow about 0.23.
  rig.seconds(1.0);
  MobileButtons& controls = rig.controls();
  EXPECT_FLOAT_EQ(rig.truck->gasInput, controls.gasInput);
  EXPECT_GT(rig.truck->gasInput, 0.3f);
  EXPECT_FLOAT_EQ(rig.truck->steerInput, controls.rightInput);
  rig.press("UI/Controls/Brake", 4);
  rig.press("UI/Controls/Retarder", 5);
  // The brake ramps at 1.0, so it needs 120 frames, or two seconds, to fill; the extra 0.1 s
  // covers the edges. The pedal must be full here, otherwise a truck value of 0.1 could be
  // mistaken for the pedal's own ramp.
  rig.seconds(2.1);
  EXPECT_FLOAT_EQ(controls.brakeInput, 1.0f);
  EXPECT_FLOAT_EQ(rig.truck->brakeInput, 0.1f)
      << "the retarder brakes at 0.1 whatever the pedal says";

  // The retarder is let go while the brake pedal stays held, so a truck that still took its inputs
  // would move away from the 0.1 stored here.
  rig.truck->canControl = false;
  const float before = rig.truck->brakeInput;
  rig.release(5);
  rig.seconds(0.5);
  EXPECT_FLOAT_EQ(rig.truck->brakeInput, before)
      << "a truck out of the player's hands keeps its inputs";
}

// Half a second is 30 frames of 1/120 s at the gas rate of 0.75, which makes 0.1875.
TEST(DrivingControls, DesktopKeysHoldTheSameButtonsAndRamps) {
  DriveRig rig;
  lh::Input::queue([] { lh::Input::keyChange("W", true); });
  rig.seconds(0.5);
  EXPECT_NEAR(rig.controls().gasInput, 30 * lh::Time::fixedDeltaTime() * 0.75f, 1e-4f)
      << "a key ramps the pedal like a thumb, it does not jump to full throttle";
}

TEST(DrivingControls, TiltHasADeadZoneAndAimsAtItsTarget) {
  struct Case {
    float tilt;
    float target;
  };
  // Tilts of 0.01 and -0.019 fall in the dead zone and give exactly 0. Beyond it the target is the
  // tilt times 2.53, so 0.1 gives 0.253, and 0.5, which would give 1.265, stops at 1. The sign of
  // the tilt is kept.
  const Case cases[] = {
      {0.01f, 0.0f}, {-0.019f, 0.0f}, {0.1f, 0.1f * (1 + 1.53f)}, {-0.1f, -0.253f}, {0.5f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    DriveRig rig;
    // Scheme 1 is steering by tilt; 0 is the arrow buttons and 2 the wheel.
    rig.controls().ChangeController(1);
    lh::Input::accelerometer({c.tilt, 0, -1});
    // Three seconds give the steering time to settle on its target, so the checks compare the end
    // value and not the way there.
    rig.seconds(3.0);
    EXPECT_NEAR(rig.controls().gyroInput, c.target, 1e-3f);
    EXPECT_NEAR(rig.truck->steerInput, c.target, 1e-3f);
  }
}

TEST(DrivingControls, SchemesShowTheirPanelsAndMoveTheBrake) {
  DriveRig rig;
  MobileButtons& controls = rig.controls();
  lh::GameObject& brake = rig.at("UI/Controls/Brake");
  lh::GameObject& retarder = rig.at("UI/Controls/Retarder");
  // The place is copied before any scheme change, since the brake is moved below and has to come
  // back to exactly this point.
  const glm::vec3 home = brake.transform().localPosition();
  EXPECT_EQ(controls.orgBrakeButtonPos, home);

  controls.ChangeController(1);
  // A change of scheme is checked in three places that must agree: the saved preference, the
  // vehicle settings' steering flags and the panels on screen.
  EXPECT_EQ(state::Prefs::Controller(), 1);
  EXPECT_TRUE(lh::VehicleSettings::current().useAccelerometerForSteering);
  EXPECT_TRUE(rig.at("UI/Controls/Accelerometer").activeSelf());
  EXPECT_FALSE(rig.at("UI/Controls/Button").activeSelf());
  // With the arrow panel hidden, the brake takes over the left arrow's place and the retarder
  // follows 17.7 to its left. The brake's first child is mirrored by a negative x scale.
  EXPECT_EQ(brake.transform().localPosition(),
            rig.at("UI/Controls/Button/Left").transform().localPosition());
  EXPECT_FLOAT_EQ(retarder.transform().localPosition().x,
                  brake.transform().localPosition().x - 17.7f);
  EXPECT_FLOAT_EQ(brake.child(0).transform().localScale().x, -1.0f);
  // Horn and indicators exist once in each panel, so the links have to move to the copies in the
  // visible panel; a link left on the old panel would point at a hidden button.
  EXPECT_EQ(controls.hornButton.get(),
            rig.at("UI/Controls/Accelerometer/Horn").getComponent<lh::HoldButton>());
  EXPECT_EQ(rig.buttons().leftIndicatorButton.get(),
            rig.at("UI/Controls/Accelerometer/SignalLeft").getComponent<lh::UiImage>());
  // The reference stays valid over the scheme changes, so the same object is measured again under
  // the wheel scheme, where it is 160 wide and not 148.
  auto& down = rig.component<lh::RectTransform>("UI/Controls/ManualGear/Down");
  EXPECT_EQ(down.sizeDelta, glm::vec2(148, 85));
  EXPECT_EQ(down.anchoredPosition, glm::vec2(-119.1f, 121.2f));

  controls.ChangeController(2);
  EXPECT_TRUE(lh::VehicleSettings::current().useSteeringWheelForSteering);
  // The steering flags exclude each other, so turning one on must clear the other.
  EXPECT_FALSE(lh::VehicleSettings::current().useAccelerometerForSteering);
  EXPECT_TRUE(rig.at("UI/Controls/SteeeringWheel").activeSelf());
  EXPECT_FALSE(rig.at("UI/Controls/Accelerometer").activeSelf());
  // Leaving the tilt scheme undoes both the move and the mirroring. Without that, the next schemes
  // would inherit a displaced brake.
  EXPECT_EQ(brake.transform().localPosition(), home);
  EXPECT_FLOAT_EQ(brake.child(0).transform().localScale().x, 1.0f);
  EXPECT_EQ(down.sizeDelta, glm::vec2(160, 85));

  controls.ChangeController(0);
  EXPECT_FALSE(rig.at("UI/Controls/SteeeringWheel").activeSelf());
  EXPECT_TRUE(rig.at("UI/Controls/Button").activeSelf());
  EXPECT_EQ(controls.hornButton.get(),
            rig.at("UI/Controls/Button/Horn").getComponent<lh::HoldButton>());
  // Frames are run before the last check because a layout pass could still put the brake somewhere
  // else after ChangeController has returned.
  rig.frames(2);
  EXPECT_EQ(brake.transform().localPosition(), home) << "the layout keeps the moved-back place";
}

TEST(DrivingControls, TheWheelTurnsWithTheDragWithinItsLockAndComesBack) {
  DriveRig rig;
  rig.controls().ChangeController(2);
  // A frame passes in the new scheme before the wheel's corners are read, as the finger positions
  // below are worked out from them.
  rig.frame();
  SteeringWheel& wheel = rig.component<SteeringWheel>("UI/Controls/SteeeringWheel/Steering Wheel");
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the wheel.
  const auto corners = wheel.gameObject().getComponent<lh::RectTransform>()->screenCorners();
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  // A finger on top of the wheel moving a quarter turn clockwise, then far beyond the lock.
  auto fingerAt = [&](float degrees) {
    // The angle is given clockwise from the top and turned into the usual anticlockwise one from
    // the right: 0 becomes 90 degrees, a point 120 straight above the centre, and 90 becomes 0, a
    // point 120 to its right.
    const float a = glm::radians(90.0f - degrees);
    return centre + 120.0f * glm::vec2(std::cos(a), std::sin(a));
  };
  lh::Input::queue([&] { lh::Input::touchDown(1, fingerAt(0)); });
  rig.frame();
  // The finger moves 10 degrees a frame. Steps far below half a turn leave no doubt about which
  // way round it went.
  for (int step = 1; step <= 9; ++step) {
    lh::Input::queue([&, step] { lh::Input::touchMove(1, fingerAt(10.0f * step)); });
    rig.frame();
  }
  EXPECT_NEAR(wheel.wheelAngle, 90.0f, 0.5f);
  // Steering is the wheel's angle as a share of its lock: 90 of 270 degrees is a third.
  EXPECT_NEAR(rig.truck->steerInput, 90.0f / 270.0f, 1e-3f);
  // The finger goes on to 500 degrees in all, well past the lock, so the angle has to stop at 270
  // and the steering value at 1.
  for (int step = 10; step <= 50; ++step) {
    lh::Input::queue([&, step] { lh::Input::touchMove(1, fingerAt(10.0f * step)); });
    rig.frame();
  }
  EXPECT_FLOAT_EQ(wheel.wheelAngle, 270.0f);
  EXPECT_FLOAT_EQ(wheel.GetClampedValue(), 1.0f);
  lh::Input::queue([&] { lh::Input::touchUp(1, fingerAt(500)); });
  rig.seconds(0.5);
  // Let go, the wheel returns at 400 degrees a second: 270 less 200 leaves 70 after half a second.
  // The tolerance is one frame of return, 6.67 degrees, plus a little.
  EXPECT_NEAR(wheel.wheelAngle, 270.0f - 400.0f * 0.5f, 400.0f / 60.0f + 0.1f);
  // The remaining 70 degrees take 0.175 s, so this half second would also reveal a wheel that
  // swings past straight.
  rig.seconds(0.5);
  EXPECT_EQ(wheel.wheelAngle, 0.0f) << "it stops exactly at straight";
}

TEST(DrivingControls, SensitivityShrinksTheWheelsLock) {
  struct Case {
    float sensitivity;
    float lock;
  };
  // From a lock of 270, a sensitivity of 0.5 takes off 100 degrees and -0.2 adds 60, while 2.0
  // ends at the lower bound of 1, which keeps the lock above zero.
  for (const Case& c :
       {Case{0.0f, 270.0f}, Case{0.5f, 170.0f}, Case{-0.2f, 330.0f}, Case{2.0f, 1.0f}}) {
    SCOPED_TRACE(c.sensitivity);
    DriveRig rig;
    state::Prefs::Sensitivity(c.sensitivity);
    state::Prefs::Resolution(1.5f);
    SteeringWheel& wheel =
        rig.component<SteeringWheel>("UI/Controls/SteeeringWheel/Steering Wheel");
    wheel.SetChanges();
    // The second call is the point of the test: with a sensitivity of 0.5, a lock worked out from
    // the previous 170 would shrink again.
    wheel.SetChanges();
    EXPECT_FLOAT_EQ(wheel.maximumSteeringAngle, c.lock)
        << "from the lock as set up, not the last one";
    EXPECT_FLOAT_EQ(wheel.screenSize, 1.5f);
  }
}

TEST(DrivingControls, BrakeLampsAndMaterialFollowTheBrakeUnlessTheLowBeamIsOn) {
  DriveRig rig({.trailer = true});
  MobileButtons& controls = rig.controls();
  lh::GameObject& truckLamp = *rig.truck->gameObject().find("Chassis/Lights/Brake");
  lh::GameObject& trailerLamp = *rig.trailer->find("Chassis/Lights/Brake");
  rig.press("UI/Controls/Brake", 1);
  // One frame has moved the pedal by just 1/120, so the lamps on truck and trailer light at the
  // first touch and don't wait for the ramp.
  rig.frame();
  EXPECT_TRUE(truckLamp.activeSelf());
  EXPECT_TRUE(trailerLamp.activeSelf());
  // After 2.1 s the pedal is full, and the material has reached full red and full opacity.
  rig.seconds(2.1);
  EXPECT_TRUE(controls.isBrakeSetOn);
  EXPECT_NEAR(rig.materialColour(controls.brakeMaterial).r, 1.0f, 0.02f);
  EXPECT_NEAR(rig.materialColour(controls.brakeMaterial).a, 1.0f, 0.02f);
  rig.release(1);
  // From full, the release takes 80 frames, so 1.5 s, or 90 frames, brings the pedal to zero and
  // the material back to its resting 0.7 red and 0.35 alpha.
  rig.seconds(1.5);
  EXPECT_TRUE(controls.isBrakeSetOff);
  EXPECT_FALSE(truckLamp.activeSelf());
  EXPECT_FALSE(trailerLamp.activeSelf());
  EXPECT_NEAR(rig.materialColour(controls.brakeMaterial).r, 0.7f, 0.02f);
  EXPECT_NEAR(rig.materialColour(controls.brakeMaterial).a, 0.35f, 0.02f);

  // The second half repeats the braking with cruise control and the headlight on. The pedal
  // reaches 0.25 and is back at zero after about 20 frames, so a lamp still lit at the end is not
  // lit by the brake.
  rig.truck->speed = 80;
  rig.truck->isCCOn = true;
  rig.buttons().OnClick("Headlight");
  rig.press("UI/Controls/Brake", 1);
  rig.seconds(0.5);
  rig.release(1);
  rig.seconds(1.0);
  EXPECT_TRUE(truckLamp.activeSelf()) << "with the low beam on the tail lamps stay lit";
  EXPECT_TRUE(rig.truck->isCCOn) << "and braking does not cancel cruise control";
}

TEST(DrivingControls, AirHissOnceAtTheFirstGasAfterBrakingThenTheReleaseHiss) {
  DriveRig rig;
  MobileButtons& controls = rig.controls();
  lh::GameObject& hiss = *rig.truck->gameObject().find("Sounds/AirBrake");
  rig.press("UI/Controls/Gas", 1);
  rig.frame();
  EXPECT_TRUE(hiss.activeSelf()) << "the brakes start applied: the first press hisses";
  EXPECT_TRUE(controls.isAirPlaying);
  // The hiss object goes inactive in the frame after the gas is let go, so the next press starts
  // from a silent object and a new hiss would be seen.
  rig.release(1);
  rig.frame();
  EXPECT_FALSE(hiss.activeSelf());
  rig.press("UI/Controls/Gas", 1);
  rig.frame();
  EXPECT_FALSE(hiss.activeSelf()) << "no hiss without braking in between";
  rig.release(1);
  rig.press("UI/Controls/Brake", 2);
  rig.seconds(0.3);
  // Braking sets playAirBrake again, which is what lets the gas press at the end of the test hiss
  // a second time.
  EXPECT_TRUE(controls.playAirBrake);
  rig.release(2);
  rig.seconds(1.0);
  EXPECT_FALSE(controls.playBrakeOff) << "the release hiss is due only after an air hiss";
  rig.press("UI/Controls/Gas", 1);
  rig.frame();
  EXPECT_TRUE(hiss.activeSelf());
  // The air hiss is what makes the release hiss due, which is why this flag was still false after
  // the brake was let go above.
  EXPECT_TRUE(controls.playBrakeOff);
}

TEST(DrivingControls, RetarderVolumeAndPitchFollowSpeedAndTheCabView) {
  struct Case {
    float speed;
    bool inCab;
    float volume, pitch;
  };
  // The first two cases differ just in the view: from the cab the volume drops from 0.55 to 0.03
  // while the pitch stays at 0.6. The third shows that speed raises both.
  for (const Case& c :
       {Case{50, false, 0.55f, 0.6f}, Case{50, true, 0.03f, 0.6f}, Case{150, false, 0.8f, 1.2f}}) {
    SCOPED_TRACE(c.speed);
    DriveRig rig;
    rig.truck->speed = c.speed;
    rig.truck->isInterior = c.inCab;
    rig.press("UI/Controls/Retarder", 1);
    rig.frames(3);
    lh::AudioSource& retarder = *rig.controls().retarder;
    EXPECT_TRUE(retarder.gameObject().activeSelf());
    EXPECT_NEAR(retarder.volume, c.volume, 1e-5f);
    EXPECT_NEAR(retarder.pitch, c.pitch, 1e-5f);
    rig.release(1);
    rig.frame();
    EXPECT_FALSE(retarder.gameObject().activeSelf());
  }
}

TEST(DrivingControls, WithoutMobileInputTheControlsHideAndStop) {
  // The input mode has to be set in beforeUi, before the controls come to life, because this test
  // is about what they do at start-up with a keyboard.
  DriveRig rig({.beforeUi = [] {
    lh::VehicleSettings::current().inputMode = lh::VehicleInputMode::Keyboard;
  }});
  EXPECT_FALSE(rig.controls().enabled());
  for (const char* path :
       {"UI/Controls/Gas", "UI/Controls/Brake", "UI/Controls/Retarder", "UI/Controls/Button/Left",
        "UI/Controls/CC", "UI/Controls/Gear", "UI/Controls/Handbrake"}) {
    EXPECT_FALSE(rig.at(path).activeSelf()) << path;
  }
  // Hiding the buttons is not enough: the truck must also be out of the semi-automatic gear mode.
  EXPECT_FALSE(rig.truck->semiAutomaticGear);
}

}  // namespace
}  // namespace test

}  // namespace lh::truck
