// The dashboard gauges: speed and gear texts, needles, the clock, and the fuel model with its
// warning, run-out and the free rescue.
#include <gtest/gtest.h>

#include "ControlsRig.h"
#include "truck/controls/KeyHelp.h"

namespace lh::truck {

namespace test {
namespace {

// The slow update first runs at the 71st display step of 0.07 s, then every 70 steps.
constexpr int kFirstSlowStep = 71;

// Returns a copy, so a text kept by a test does not follow later updates. A wrong path throws
// through component().
std::string text(DriveRig& rig, const std::string& path) {
  return rig.component<lh::Text>(path).text;
}

// Indexes past the scale, such as 7 and 9, must read D0 and not run off the table. The second half
// shows the precedence: with gear 3 set throughout, a gear change shows N, and reverse direction
// shows R.
TEST(DashboardGauges, GearTextsFollowTheTwelveSpeedScale) {
  const std::pair<int, const char*> table[] = {{0, "D2"},  {1, "D5"},  {2, "D6"},
                                               {3, "D8"},  {4, "D10"}, {5, "D11"},
                                               {6, "D12"}, {7, "D0"},  {9, "D0"}};
  for (const auto& [index, shown] : table)
    EXPECT_EQ(DashboardInputs::gearText(index), shown) << index;

  DriveRig rig;
  rig.truck->currentGear = 3;
  // A display step comes every five frames, so six frames are sure to include one after the value
  // was set.
  rig.frames(6);
  EXPECT_EQ(text(rig, "UI/DashBoard/RPM/GearBox/Gear"), "D8");
  rig.truck->changingGear = true;
  rig.frames(6);
  EXPECT_EQ(text(rig, "UI/DashBoard/RPM/GearBox/Gear"), "N");
  // Cleared first, as N would otherwise still be a possible reading when R is expected.
  rig.truck->changingGear = false;
  rig.truck->direction = -1;
  rig.frames(6);
  EXPECT_EQ(text(rig, "UI/DashBoard/RPM/GearBox/Gear"), "R");
}

// Fractions are cut, not rounded: 87.9 reads 87. In miles, 340 km/h must read 210, so the finer
// factor 0.6214, which gives 211.3, would fail here.
TEST(DashboardGauges, SpeedTextsInKmhAndMph) {
  struct Case {
    lh::SpeedUnit unit;
    float speed;
    const char* shown;
  };
  const Case cases[] = {{lh::SpeedUnit::Kmh, 0.4f, "0"},     {lh::SpeedUnit::Kmh, 87.9f, "87"},
                        {lh::SpeedUnit::Kmh, 199.9f, "199"}, {lh::SpeedUnit::Kmh, 231.5f, "231"},
                        {lh::SpeedUnit::Mph, 100.0f, "62"},  {lh::SpeedUnit::Mph, 340.0f, "210"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // The unit has to be set through beforeUi because the rig resets the settings while it is
    // built. Capturing by reference is fine, as the callback runs inside the constructor.
    DriveRig rig({.beforeUi = [&] { lh::VehicleSettings::current().units = c.unit; }});
    rig.truck->speed = c.speed;
    rig.frames(6);
    EXPECT_EQ(text(rig, "UI/DashBoard/RPM/KMH"), c.shown);
    EXPECT_EQ(text(rig, "UI/DashBoard/RPM/SpeedType"),
              c.unit == lh::SpeedUnit::Mph ? "MPH" : "KM/H");
  }
}

TEST(DashboardGauges, InsideLabelsTakeOverInTheCab) {
  DriveRig rig;
  rig.gauges().isInside = true;
  rig.truck->speed = 55;
  rig.frames(6);
  EXPECT_EQ(text(rig, "UI/DashBoard/InCam/Kmh"), "55");
  // The outside label is left alone while the cab labels are in use, so it does not show 55.
  EXPECT_EQ(text(rig, "UI/DashBoard/RPM/KMH"), "0");
}

// The hint needs both a stopped engine and a hidden start screen; the three cases drop one
// condition at a time.
TEST(DashboardGauges, TheEngineOffHintShowsWhileTheEngineIsOffAfterTheStartScreen) {
  struct Case {
    const char* name;
    bool running, startScreen, hinted;
  };
  for (const Case& c : {Case{"off", false, false, true}, Case{"running", true, false, false},
                        Case{"off on the start screen", false, true, false}}) {
    SCOPED_TRACE(c.name);
    DriveRig rig;
    rig.truck->engineRunning = c.running;
    rig.at("UI/StartEngine").setActive(c.startScreen);
    rig.frames(6);
    EXPECT_EQ(rig.at("UI/DashBoard/EngineOff").activeSelf(), c.hinted);
  }
  DriveRig rig;
  rig.truck->engineRunning = false;
  rig.frames(6);
  // Six frames later the start is still in progress, and that alone must already hide the hint.
  rig.truck->StartEngine(false);
  rig.frames(6);
  EXPECT_FALSE(rig.at("UI/DashBoard/EngineOff").activeSelf()) << "a start under way is not off";
}

TEST(DashboardGauges, F1ShowsAndHidesTheKeyHelp) {
  DriveRig rig;
  lh::GameObject& panel = rig.at("UI/DashBoard/KeyHelp");
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(text(rig, "UI/DashBoard/KeyHelp/Keys"), KeyHelp::keysText());
  EXPECT_NE(KeyHelp::keysText().find("I   start or stop the engine"), std::string::npos);
  // The first press shows the panel and the second hides it. Key down and key up get a frame each,
  // so the second press counts as a new one.
  for (const bool shown : {true, false}) {
    lh::Input::queue([] { lh::Input::keyChange("F1", true); });
    rig.frame();
    lh::Input::queue([] { lh::Input::keyChange("F1", false); });
    rig.frame();
    EXPECT_EQ(panel.activeSelf(), shown);
  }
}

TEST(DashboardGauges, NeedlesTurnByRevolutionsAndSpeed) {
  DriveRig rig;
  rig.truck->engineRPM = 1400;
  rig.truck->speed = 50;
  rig.frames(6);
  EXPECT_NEAR(rig.at("UI/DashBoard/RPM/Stretch/Centre/RpmNeedle").transform().localEulerAngles().z,
              80.0f, 0.01f);
  EXPECT_NEAR(rig.at("UI/DashBoard/RPM/Speedo/KmhNeedle").transform().localEulerAngles().z, 56.0f,
              0.01f);
  // With the reference gone the update must skip the needle without failing; the object itself
  // stays at the 56 degrees of 50 km/h although the truck now does 80.
  rig.gauges().KmhNeedle = nullptr;  // outside the cab view there may be none
  rig.truck->speed = 80;
  rig.frames(6);
  EXPECT_NEAR(rig.at("UI/DashBoard/RPM/Speedo/KmhNeedle").transform().localEulerAngles().z, 56.0f,
              0.01f);
}

// Minutes are cut, not rounded, and padded to two digits: 8.999 h is 59.94 minutes past eight and
// reads 8:59, never 8:60. Hours are not padded.
TEST(DashboardGauges, ClockShowsHoursAndTwoDigitMinutes) {
  const std::pair<float, const char*> table[] = {
      {8.5f, "8:30"}, {8.999f, "8:59"},  {7.0 + 5.0 / 60.0, "7:05"},
      {0.0f, "0:00"}, {23.75f, "23:45"}, {12.0f, "12:00"}};
  for (const auto& [hour, shown] : table)
    EXPECT_EQ(DashboardInputs::clockText(hour), shown) << hour;

  DriveRig rig;
  rig.frame();
  rig.sky->hour(8.5f);
  // Step 71 falls in frame 70 * 5 + 1 = 351, the first slow update.
  rig.displaySteps(kFirstSlowStep);
  const std::string shown = text(rig, "UI/DashBoard/RPM/ClockBox/Hour");
  // Only the hour is compared, since the sky may have moved on by some minutes in the meantime.
  EXPECT_EQ(shown.substr(0, 2), "8:") << "the clock reads the sky at the slow update: " << shown;
}

TEST(DashboardGauges, LowFuelWarnsOnceAtTheFirstSlowUpdateAndHidesAfterTenSeconds) {
  DriveRig rig({.beforeUi = [] { state::Prefs::Fuel(0.25f); }});
  lh::GameObject& message = rig.at("UI/DashBoard/Fuel/Message");
  // Stops one display step short, after 69 * 5 + 1 = 346 frames; the five frames below bring in
  // the slow update.
  rig.displaySteps(kFirstSlowStep - 1);
  EXPECT_FLOAT_EQ(rig.gauges().FuelGuage->fillAmount, 0.25f)
      << "the gauge is loaded from the saved level";
  EXPECT_FALSE(message.activeSelf()) << "not before the 71st step";
  rig.frames(DriveRig::kFramesPerDisplayStep);
  EXPECT_TRUE(message.activeSelf());
  EXPECT_EQ(text(rig, "UI/DashBoard/Fuel/Message/Image/Text"), "Low fuel!");
  // The message is looked at on both sides of its ten seconds: still up after 9.8 s, gone after
  // 10.1 s.
  rig.seconds(9.8);
  EXPECT_TRUE(message.activeSelf());
  rig.seconds(0.3);
  EXPECT_FALSE(message.activeSelf());

  rig.gauges().FuelGuage->fillAmount = 1.0f;  // refuelled ...
  rig.gauges().FuelGuage->fillAmount = 0.2f;  // ... and low again
  // Slow updates are 350 frames or about 5.8 s apart, so at least one falls in this wait and could
  // have warned again.
  rig.seconds(10.0);
  EXPECT_FALSE(message.activeSelf()) << "once per drive";
}

// A truck at the reference speed of 130 km/h, full throttle and 1897 rpm burns
// 4.3 / 2769 / 130 tank per sample by the controller's formula.
void cruiseAtReference(DriveRig& rig) {
  // Without this the controls would overwrite the full throttle set on the next line.
  rig.truck->canControl = false;  // the controls leave the throttle alone
  rig.truck->gasInput = 1;
  rig.truck->speed = 130;
  rig.truck->engineRPM = 1897;
}

// Of the 71 steps up to the slow update, 70 see a consumption, and the gauge loses four times each
// sample: 70 * 4 * 0.0000119 is about 0.0033, so 0.9 falls to about 0.8967.
TEST(DashboardGauges, ConsumptionIsSampledEveryStepAndTakenOffTheGauge) {
  DriveRig rig({.beforeUi = [] { state::Prefs::Fuel(0.9f); }});
  cruiseAtReference(rig);
  rig.displaySteps(kFirstSlowStep);
  const float perSample = 4.3f / 2769.0f / 130.0f;
  EXPECT_NEAR(rig.truck->currentConsumption, perSample, 1e-9f);
  // The first step runs before the truck's first update has computed a consumption.
  EXPECT_NEAR(rig.gauges().FuelGuage->fillAmount, 0.9f - 70 * perSample * 4, 1e-6f);
  // The running total is emptied when it is taken off the gauge, so fewer than two samples may be
  // in it; without that it would hold about 70.
  EXPECT_LT(rig.gauges().totalConsumption, 2 * perSample * 4) << "gathered afresh after the update";
}

TEST(DashboardGauges, NoFuelIsUsedAndNothingChangesWhileTimeStandsStill) {
  DriveRig rig({.beforeUi = [] { state::Prefs::Fuel(0.5f); }});
  // Only the first display step has run by now; the second would come in frame 6, after time has
  // stopped.
  rig.frames(3);
  lh::Time::timeScale(0);
  cruiseAtReference(rig);
  // 600 frames would hold 120 display steps and a slow update if time were running, so unchanged
  // gauges and a speed text of 0 at 130 km/h show that the steps wait on scaled time.
  rig.seconds(10.0);
  EXPECT_FLOAT_EQ(rig.gauges().FuelGuage->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(rig.gauges().totalConsumption, 0.0f);
  EXPECT_EQ(text(rig, "UI/DashBoard/RPM/KMH"), "0");
}

// The level is below both limits, so the first slow update has to choose the run-out over the
// low-fuel warning. It stops the engine and sets the flag on the buttons that makes the engine
// switch refuse.
TEST(DashboardGauges, RunningOutStopsTheEngineOnceAndBlocksTheEngineSwitch) {
  DriveRig rig({.beforeUi = [] { state::Prefs::Fuel(0.005f); }});
  lh::GameObject& runOut = rig.at("UI/DashBoard/Fuel/FuelRunOut");
  rig.displaySteps(kFirstSlowStep);
  EXPECT_TRUE(runOut.activeSelf());
  EXPECT_TRUE(rig.gauges().isFuelRunOut);
  EXPECT_TRUE(rig.buttons().isWreckOrFuelOut);
  EXPECT_FALSE(rig.truck->engineRunning);
  EXPECT_FALSE(rig.at("UI/DashBoard/Fuel/Message").activeSelf())
      << "the run-out replaces the warning";

  rig.buttons().OnClick("StartStop");
  rig.seconds(2.5);
  EXPECT_FALSE(rig.truck->engineRunning) << "no restart until fuel is bought";

  rig.truck->engineRunning = true;  // started by a service, say, with the gauge still empty
  // Together with the 2.5 s above this makes 450 frames, more than the 350 between slow updates,
  // so the empty gauge is looked at again without stopping the engine.
  rig.seconds(5.0);
  EXPECT_TRUE(rig.truck->engineRunning) << "the run-out happens once per drive";
}

TEST(DashboardGauges, AnImpossibleSpeedCallsTheFreeRescueAtTheSlowUpdate) {
  DriveRig rig;
  int rescues = 0;
  // Stands in for the game's rescue with a counter; the rig resets the links when it ends.
  ControlsLinks::current().freeRescue = [&] { ++rescues; };
  rig.truck->speed = 250;
  rig.displaySteps(kFirstSlowStep);
  EXPECT_EQ(rescues, 0) << "250 itself is still possible";
  rig.truck->speed = 251;
  // Exactly one slow period of 350 frames, so the rescue is called once and no second call can
  // fall in.
  rig.frames(70 * DriveRig::kFramesPerDisplayStep);
  EXPECT_EQ(rescues, 1);
}

// Adoption happens as soon as a controller is added, with no frame in between. The object named as
// a clone is passed over, while the next one replaces the truck the gauges were following.
TEST(DashboardGauges, OnlyTheOriginalTruckIsAdopted) {
  DriveRig rig;
  rig.frame();
  lh::GameObject& copy = rig.scene().createObject("Renault(Clone)");
  lh::VehicleController& other = copy.addComponent<lh::VehicleController>();
  EXPECT_EQ(rig.gauges().currentCarController.get(), rig.truck);
  lh::GameObject& replacement = rig.scene().createObject("Scania");
  lh::VehicleController& next = replacement.addComponent<lh::VehicleController>();
  EXPECT_EQ(rig.gauges().currentCarController.get(), &next)
      << "the truck announces itself when enabled";
  (void)other;
}

// The setting is read as the dashboard wakes, hence beforeUi. Both the object and its gauge
// component must be off.
TEST(DashboardGauges, WithoutADashboardWantedItHides) {
  DriveRig rig({.beforeUi = [] { lh::VehicleSettings::current().useDashboard = false; }});
  rig.frame();
  EXPECT_FALSE(rig.at("UI/DashBoard").activeSelf());
  EXPECT_FALSE(rig.gauges().enabled());
}

}  // namespace
}  // namespace test

}  // namespace lh::truck
