// The cab buttons: the headlight cycle, indicators and hazard lights, gears, the engine
// switches, the camera label, wipers, the extra buttons and quitting.
#include <gtest/gtest.h>

#include "ControlsRig.h"

namespace lh::truck {

namespace test {
namespace {

// Presses the cab's buttons and checks what follows on the truck, the trailer, the lamps and the
// button images. Each test builds its own DriveRig and acts either by tapping an object's path or
// by calling OnClick with a button's name. Effects that take time, such as blinking, gear changes
// and engine starts, are checked after running the rig for some seconds. Work that belongs
// elsewhere goes through ControlsLinks, where a test puts a counting function before it presses
// anything.
glm::vec4 colourOf(DriveRig& rig, const std::string& path) {
  return rig.component<lh::UiImage>(path).color;
}

TEST(CabButtons, HeadlightsCycleOffLowHighOff) {
  // The trailer and the roof light are asked for because the references below are taken straight
  // from find, which must have something to return.
  DriveRig rig({.trailer = true, .topAccessoryLight = true});
  lh::GameObject& truck = rig.truck->gameObject();
  lh::GameObject& headLight = *truck.find("Chassis/Lights/HeadLight");
  lh::Light& projector =
      *truck.find("Chassis/Lights/HeadLight/Projector")->getComponent<lh::Light>();
  lh::GameObject& topLight = *truck.find("Chassis/Head/Upgrade/Top/1/Light");
  lh::GameObject& trailerTail = *rig.trailer->find("Chassis/Lights/Brake");
  lh::GameObject& roofMarkers = *truck.find("Chassis/Lights/Markers");
  lh::GameObject& sideMarkers = *rig.trailer->find("Chassis/Lights/Markers");
  // Looks the material up on each call, so the colour read is the one after the latest tap.
  auto glass = [&] {
    return rig.materialColour(truck.find("Chassis/Lights/HeadLight/Head")
                                  ->getComponent<lh::MeshRenderer>()
                                  ->sharedMaterial());
  };
  rig.frame();
  rig.tap("UI/DashBoard/Headlights Button");
  EXPECT_TRUE(rig.truck->lowBeamHeadLightsOn);
  EXPECT_FALSE(rig.truck->highBeamHeadLightsOn);
  EXPECT_TRUE(headLight.activeSelf());
  EXPECT_TRUE(trailerTail.activeSelf());
  EXPECT_TRUE(roofMarkers.activeSelf());
  EXPECT_TRUE(sideMarkers.activeSelf());
  EXPECT_TRUE(topLight.activeSelf());
  // Low beam is 50 long and 70 wide with the glass at 0.3; the next tap widens it to 90 and 80
  // with the glass at full alpha.
  EXPECT_FLOAT_EQ(projector.range, 50);
  EXPECT_FLOAT_EQ(projector.spotAngle, 70);
  EXPECT_FLOAT_EQ(glass().a, 0.3f);
  EXPECT_EQ(colourOf(rig, "UI/DashBoard/Headlights Button"), kLampOn);

  rig.tap("UI/DashBoard/Headlights Button");
  EXPECT_TRUE(rig.truck->highBeamHeadLightsOn);
  EXPECT_FLOAT_EQ(projector.range, 90);
  EXPECT_FLOAT_EQ(projector.spotAngle, 80);
  EXPECT_FLOAT_EQ(glass().a, 1.0f);
  EXPECT_EQ(colourOf(rig, "UI/DashBoard/Headlights Button"), glm::vec4(0, 1, 1, 1));

  rig.tap("UI/DashBoard/Headlights Button");
  EXPECT_FALSE(rig.truck->lowBeamHeadLightsOn);
  EXPECT_FALSE(rig.truck->highBeamHeadLightsOn);
  EXPECT_FALSE(headLight.activeSelf());
  EXPECT_FALSE(trailerTail.activeSelf());
  EXPECT_FALSE(roofMarkers.activeSelf());
  EXPECT_FALSE(sideMarkers.activeSelf());
  EXPECT_FALSE(topLight.activeSelf());
  EXPECT_EQ(colourOf(rig, "UI/DashBoard/Headlights Button"), kLampOff);

  rig.truck->AIController = true;
  // Called by name rather than tapped, which takes the press directly to the handler. The lamps
  // are off at this point, so a handled press would have turned the low beam on.
  rig.buttons().OnClick("Headlight");
  EXPECT_FALSE(rig.truck->lowBeamHeadLightsOn) << "a computer-driven truck keeps its lamps";
}

// The lamp phases an indicator shows, one per half-period of 0.5 s.
std::vector<bool> watchLamp(DriveRig& rig, lh::GameObject& lamp, int halfPeriods) {
  std::vector<bool> phases;
  for (int i = 0; i < halfPeriods; ++i) {
    // The lamp is read before the wait, so the first entry is its state at the call and n entries
    // take n x 0.5 s.
    phases.push_back(lamp.activeSelf());
    rig.seconds(0.5);
  }
  return phases;
}

TEST(CabButtons, AnIndicatorBlinksTenHalfPeriodsAndSwitchesItselfOff) {
  DriveRig rig({.trailer = true});
  lh::GameObject& truckLamp = *rig.truck->gameObject().find("Chassis/Lights/IndicatorLeft");
  lh::GameObject& trailerLamp = *rig.trailer->find("Chassis/Lights/IndicatorLeft");
  rig.frame();
  rig.buttons().OnClick("LeftIndicator");
  EXPECT_EQ(rig.buttons().signal, "left");
  EXPECT_EQ(rig.buttons().leftIndicatorButton->color, kButtonActive);
  EXPECT_TRUE(trailerLamp.activeSelf());
  // A frame passes before sampling, so the lamp is not read at the very moment of the click.
  rig.frame();
  const std::vector<bool> phases = watchLamp(rig, truckLamp, 12);
  // Ten half-periods are five flashes in five seconds. The two further samples show that the lamp
  // stays dark afterwards.
  const std::vector<bool> expected{true, false, true, false, true,  false,
                                   true, false, true, false, false, false};
  EXPECT_EQ(phases, expected);
  EXPECT_EQ(rig.buttons().signal, "");
  EXPECT_FALSE(rig.buttons().blinking);
  EXPECT_EQ(rig.buttons().leftIndicatorButton->color, kButtonInactive);
  EXPECT_FALSE(rig.truck->gameObject().find("Sounds/Blinker")->activeSelf());
}

TEST(CabButtons, TheSameIndicatorAgainStopsAtOnceAndAnotherTakesOver) {
  DriveRig rig;
  rig.frame();
  DashboardButtons& buttons = rig.buttons();
  buttons.OnClick("LeftIndicator");
  // Lets the left side get past its second half-period, so that the signalTime of 0 below proves a
  // restart: the right side gets its full ten rather than what was left.
  rig.seconds(1.2);
  buttons.OnClick("RightIndicator");
  EXPECT_EQ(buttons.signal, "right");
  EXPECT_EQ(buttons.signalTime, 0);
  EXPECT_EQ(buttons.runningRoutineCount(), 1u) << "the running blink takes the new side";
  EXPECT_EQ(buttons.leftIndicatorButton->color, kButtonInactive);
  EXPECT_EQ(buttons.rightIndicatorButton->color, kButtonActive);
  buttons.OnClick("RightIndicator");
  EXPECT_EQ(buttons.signal, "");
  EXPECT_EQ(buttons.runningRoutineCount(), 0u);
  EXPECT_FALSE(rig.truck->gameObject().find("Sounds/Blinker")->activeSelf())
      << "the blinker is silenced";
  // Two half-periods, enough for a blink that was still running to light the lamp again.
  rig.seconds(1.0);
  EXPECT_FALSE(rig.truck->gameObject().find("Chassis/Lights/IndicatorRight")->activeSelf());
}

TEST(CabButtons, HazardLightsBlinkBothSidesUntilPressedAgain) {
  DriveRig rig;
  rig.frame();
  rig.buttons().OnClick("HazardLights");
  EXPECT_EQ(rig.buttons().hazardButton.get(),
            rig.at("UI/OtherButtons/Hazard").getComponent<lh::UiImage>());
  // Forty half-periods, far beyond the ten at which an indicator stops. The odd quarter second
  // ends the run midway through a phase, away from a switch.
  rig.seconds(20.25);
  EXPECT_EQ(rig.buttons().signal, "hazard");
  EXPECT_GT(rig.buttons().signalTime, 30);
  lh::GameObject& left = *rig.truck->gameObject().find("Chassis/Lights/IndicatorLeft");
  lh::GameObject& right = *rig.truck->gameObject().find("Chassis/Lights/IndicatorRight");
  EXPECT_EQ(left.activeSelf(), right.activeSelf());
  // The phase reached is not fixed in the test, so the gauge lamp is compared with the truck's
  // lamp instead of with a set colour.
  EXPECT_EQ(rig.gauges().gameObject().find("RPM/LeftIndicator")->getComponent<lh::UiImage>()->color,
            left.activeSelf() ? kLampOn : kLampOff);
  rig.buttons().OnClick("HazardLights");
  EXPECT_FALSE(rig.buttons().blinking);
}

TEST(CabButtons, GearDownFromTheLowestGearSelectsReverseOnceAndLightsTheLamps) {
  DriveRig rig({.trailer = true});
  rig.frame();
  // Gears are changed by hand in this test, so the automatic gearbox is turned off before the
  // first press.
  rig.truck->automaticGear = false;
  DashboardButtons& buttons = rig.buttons();
  lh::GameObject& reverseLamp = *rig.truck->gameObject().find("Chassis/Lights/Reverse");
  lh::GameObject& trailerReverse = *rig.trailer->find("Chassis/Lights/Reverse");
  buttons.OnClick("GearDown");
  // The change has only begun here, yet the reverse lamps and the sound are already on. The
  // direction is checked once the 0.6 s have passed.
  EXPECT_TRUE(rig.truck->changingGear);
  EXPECT_TRUE(reverseLamp.activeSelf());
  EXPECT_TRUE(trailerReverse.activeSelf());
  EXPECT_TRUE(rig.truck->gameObject().find("Sounds/Reverse")->activeSelf());
  rig.seconds(0.6);
  EXPECT_EQ(rig.truck->direction, -1);
  buttons.OnClick("GearDown");
  EXPECT_FALSE(rig.truck->changingGear) << "nothing below reverse";
  buttons.OnClick("GearUp");
  rig.seconds(0.6);
  EXPECT_EQ(rig.truck->direction, 1);
  EXPECT_EQ(rig.truck->currentGear, 1) << "from reverse, index 0, up selects index 1";
  EXPECT_FALSE(reverseLamp.activeSelf());
  // Gears count from index 0, so the top one is totalGears - 1. It is set directly to save
  // stepping through them all.
  rig.truck->currentGear = rig.truck->totalGears - 1;
  buttons.OnClick("GearUp");
  EXPECT_FALSE(rig.truck->changingGear) << "nothing above the top gear";
}

TEST(CabButtons, DriveReverseSwitchMovesItsIconAndLabel) {
  DriveRig rig;
  rig.frame();
  rig.tap("UI/Controls/Gear");
  EXPECT_TRUE(rig.buttons().gearReverse);
  EXPECT_TRUE(rig.truck->semiAutomaticGear);
  EXPECT_EQ(rig.component<lh::Text>("UI/Controls/Gear/Text").text, "R");
  // The label changes with the tap itself, while the icon's place and turn are read after one more
  // frame.
  rig.frame();
  EXPECT_EQ(rig.at("UI/Controls/Gear/img").transform().localPosition(),
            glm::vec3(-1.2f, -10.45f, 0));
  EXPECT_NEAR(rig.at("UI/Controls/Gear/img").transform().localEulerAngles().z, 180.0f, 1e-3f);
  // The switch starts a gear change, so the direction is read after waiting for it to finish, both
  // here and on the way back.
  rig.seconds(0.6);
  EXPECT_EQ(rig.truck->direction, -1);
  rig.tap("UI/Controls/Gear");
  rig.seconds(0.6);
  EXPECT_EQ(rig.truck->direction, 1);
  EXPECT_EQ(rig.component<lh::Text>("UI/Controls/Gear/Text").text, "D");
  EXPECT_EQ(rig.at("UI/Controls/Gear/Text").transform().localPosition(), glm::vec3(1.4f, 13.9f, 0));
}

TEST(CabButtons, EngineSwitchAndFirstStart) {
  DriveRig rig;
  rig.frame();
  DashboardButtons& buttons = rig.buttons();
  buttons.OnClick("StartStop");
  EXPECT_FALSE(rig.truck->engineRunning) << "a running truck stops";
  buttons.isWreckOrFuelOut = true;
  buttons.OnClick("StartStop");
  // Longer than the start waits used elsewhere in these tests, so a start that was merely slow
  // would show up.
  rig.seconds(2.5);
  EXPECT_FALSE(rig.truck->engineRunning) << "a wrecked truck does not start";

  int starts = 0;
  // Stands in for the introduction's start action and counts how often the button asks for it.
  ControlsLinks::current().startEngine = [&] { ++starts; };
  buttons.isWreckOrFuelOut = false;
  rig.tap("UI/StartEngine/Button");
  // The tap respects visibility: the same path counts once its parent has been made active.
  EXPECT_EQ(starts, 0) << "the start button is hidden until the introduction shows it";
  rig.at("UI/StartEngine").setActive(true);
  rig.tap("UI/StartEngine/Button");
  EXPECT_EQ(starts, 1);
  rig.seconds(1.2);
  EXPECT_TRUE(rig.truck->engineRunning);
}

TEST(CabButtons, OnTheStartScreenTheStartKeyAndTheButtonAreOneStart) {
  // Key first, then the button, then the key again: each order used to stop what the other
  // had started.
  for (const bool keyFirst : {true, false}) {
    SCOPED_TRACE(keyFirst ? "key, then button" : "button, then key");
    DriveRig rig;
    rig.frame();
    rig.truck->engineRunning = false;
    int starts = 0;
    // The function refers to this pass's rig and counter, so each pass installs its own. Hiding
    // the start screen is part of the action, and it is what keeps a second press from counting as
    // another start.
    ControlsLinks::current().startEngine = [&] {
      ++starts;
      rig.at("UI/StartEngine").setActive(false);  // as the introduction does
    };
    rig.at("UI/StartEngine").setActive(true);
    // A whole key press takes two frames, down in the first and up in the second. The changes are
    // queued so that the frame itself delivers them.
    auto pressKey = [&] {
      lh::Input::queue([] { lh::Input::keyChange("I", true); });
      rig.frame();
      lh::Input::queue([] { lh::Input::keyChange("I", false); });
      rig.frame();
    };
    // With the key first, the start screen is already hidden when the button is tapped, so the
    // count must stay at 1 and the engine must keep running.
    if (keyFirst) pressKey();
    rig.tap("UI/StartEngine/Button");
    rig.seconds(2.2);  // the start sequence is over
    EXPECT_TRUE(rig.truck->engineRunning);
    EXPECT_EQ(starts, 1) << "one start action";
    // The key comes after the start sequence in this order, so it meets a running engine and
    // switches it off.
    if (!keyFirst) {
      pressKey();
      EXPECT_FALSE(rig.truck->engineRunning) << "once driving, the key is the engine switch";
    }
  }
}

TEST(CabButtons, CameraButtonStepsTheViewsAndLabelsThem) {
  DriveRig rig;
  lh::Text& label = rig.component<lh::Text>("UI/DashBoard/Change Camera Button/Text");
  state::Prefs::Camera(0);
  rig.buttons().SetButtons();
  EXPECT_EQ(label.text, "3/3") << "the cab view counts as the third";
  // Brings the controller in line with the saved view, so that the tap steps from 0 to 1.
  rig.camera->switchToView(0);
  rig.tap("UI/DashBoard/Change Camera Button");
  EXPECT_EQ(rig.camera->viewIndex(), 1);
  EXPECT_EQ(state::Prefs::Camera(), 1);
  EXPECT_EQ(label.text, "1/3");
  rig.tap("UI/DashBoard/Change Camera Button");
  rig.tap("UI/DashBoard/Change Camera Button");
  // Two more taps go from view 1 through 2 back to 0. Views 1 and 2 are labelled by their own
  // number, and view 0 comes last.
  EXPECT_EQ(label.text, "3/3");
}

TEST(CabButtons, WipersStepThroughThreeStagesAndExtraButtonsToggle) {
  DriveRig rig;
  std::vector<int> stages;
  ControlsLinks::current().wiperSpeed = [&](int stage) { stages.push_back(stage); };
  rig.frame();
  // The extra buttons have to be opened first, since the wiper button is tapped by its path below.
  rig.tap("UI/OtherButtons/Toggle");
  EXPECT_TRUE(rig.at("UI/OtherButtons/Wiper").activeSelf());
  EXPECT_TRUE(rig.at("UI/OtherButtons/Hazard").activeSelf());
  for (int i = 0; i < 4; ++i) rig.tap("UI/OtherButtons/Wiper");
  // The stage wraps after 2, so the fourth tap is back at 1. The wipers are therefore on, and the
  // button shows its active colour.
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(colourOf(rig, "UI/OtherButtons/Wiper"), kButtonActive);
  rig.tap("UI/OtherButtons/Toggle");
  EXPECT_FALSE(rig.at("UI/OtherButtons/StartEngine").activeSelf());
}

// The way back to the welcome scene is played by the welcome scenario; here its scene is missing.
TEST(CabButtons, QuitSavesAndWithoutAWelcomeSceneEndsTheGame) {
  DriveRig rig;
  int saves = 0;
  ControlsLinks::current().saveGame = [&] { ++saves; };
  // Changed after the rig is built, so the rig's own setup is not affected and the quit is what
  // meets the other folder.
  lh::paths::setAssetsFolder(LONGHAUL_TEST_FIXTURES);
  rig.buttons().OnClick("Quit");
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(lh::Engine::instance().quitRequested());
}

TEST(CabButtons, HitchingGoesThroughItsLinkAndUnknownNamesDoNothing) {
  DriveRig rig;
  int hitches = 0;
  ControlsLinks::current().connectTrailer = [&](DashboardButtons&) { ++hitches; };
  // The names go through the same entry point, so a count of 1 shows that the others neither
  // reached the link nor broke the handler.
  for (const char* name : {"ConnectTrailer", "Nonsense", ""}) rig.buttons().OnClick(name);
  EXPECT_EQ(hitches, 1);
  // Asked of the class itself, so a caller can test a name without having the buttons at hand.
  EXPECT_TRUE(DashboardButtons::handles("CC"));
  EXPECT_FALSE(DashboardButtons::handles("Nonsense"));
}

}  // namespace
}  // namespace test

}  // namespace lh::truck
