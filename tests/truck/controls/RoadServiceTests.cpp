// Road assistance from the wreck and run-out panels: the offer in the service dialog, paying for
// the repair or the fuel (also with too little money), the video offer that waits for rewarded
// videos, and a truck that drives again afterwards.
#include <gtest/gtest.h>

#include "ControlsRig.h"
#include "state/KoraTools.h"

namespace lh::truck {

namespace test {
namespace {

std::string textAt(DriveRig& rig, const std::string& path) {
  return rig.component<lh::Text>(path).text;
}

float fillAt(DriveRig& rig, const std::string& path) {
  return rig.component<lh::UiImage>(path).fillAmount;
}

// Expected amounts go through the game's own formatter, so the tests check figures and wording and
// don't depend on how money is written.
std::string money(float value) { return state::KoraTools::MoneyStr(value); }

// A wrecked truck ("Wreck") or one out of fuel ("FuelRunOut"): engine off, its panel up, the
// engine switch blocked, the saved value and the gauge at `level`.
struct Service {
  // The button is a child of its panel, so its path is panel, slash, button, as in
  // "UI/DashBoard/TruckDamage/Wreck/Wreck".
  const char* button;
  const char* panel;
  const char* gauge;
  // Reader and writer are overloads of one name. The type of each pointer picks the right one,
  // which is why the tables below can give the same name twice.
  float (*saved)();
  void (*save)(float);
  const char* kind;  // "repair" or "fuel"
};
const Service kRepair{"Wreck",
                      "UI/DashBoard/TruckDamage/Wreck",
                      "UI/DashBoard/TruckDamage/Radial",
                      state::Prefs::TruckDamage,
                      state::Prefs::TruckDamage,
                      "repair"};
const Service kFuel{"FuelRunOut",
                    "UI/DashBoard/Fuel/FuelRunOut",
                    "UI/DashBoard/Fuel/Radial",
                    state::Prefs::Fuel,
                    state::Prefs::Fuel,
                    "fuel"};

// Sets by hand the state that a wreck or an empty tank leaves behind, so the service can be tested
// without driving there.
void stranded(DriveRig& rig, const Service& service, float level) {
  // A frame goes by first, so that start-up work done in it cannot replace the state set below.
  rig.frame();
  // Saved value and gauge are set together, since they are separate stores of the same level and
  // the tests check both after the service.
  service.save(level);
  rig.component<lh::UiImage>(service.gauge).fillAmount = level;
  rig.at(service.panel).setActive(true);
  rig.truck->KillOrStartEngine(false);
  // This flag blocks the engine switch until the service clears it.
  rig.buttons().isWreckOrFuelOut = true;
}

TEST(RoadService, TheOfferNamesThePriceOfTheServiceAndTheFee) {
  struct Case {
    const Service& service;
    float level;
    int cost;  // without the fee of 500
  };
  // The price is for the missing part: a full repair costs 500, so at 0.75 it is 125, and a full
  // tank costs 1080, so at 0.5 it is 540. At 0.0102 the sum is 1068.98 and the fraction is
  // dropped.
  for (const Case& c : {Case{kRepair, 0, 500}, Case{kRepair, 0.75f, 125}, Case{kFuel, 0.5f, 540},
                        Case{kFuel, 0.0102f, 1068}}) {
    SCOPED_TRACE(std::string(c.service.button) + " at " + std::to_string(c.level));
    DriveRig rig;
    stranded(rig, c.service, c.level);
    rig.tap(std::string(c.service.panel) + "/" + c.service.button);
    // The whole hierarchy is checked, as the dialog is of no use under a hidden parent; without it
    // the texts below mean nothing, so the case stops here.
    ASSERT_TRUE(rig.at("UI/RepairGas").activeInHierarchy());
    EXPECT_EQ(textAt(rig, "UI/RepairGas/Bg/Pay/Text"), "Pay " + money(float(c.cost + 500)));
    EXPECT_EQ(textAt(rig, "UI/RepairGas/Bg/Text"), "Call assistance service?\n\n This will cost " +
                                                       money(float(c.cost)) + " " + c.service.kind +
                                                       " and " + money(500) + " service fee ")
        << "no video offer in the text while no video can be shown";
    EXPECT_FALSE(rig.at("UI/RepairGas/Bg/Watch").activeSelf());
  }
}

TEST(RoadService, PayingRestoresTheTruckChargesTheFeeAndFreesTheEngineSwitch) {
  struct Case {
    const Service& service;
    float level, moneyBefore, moneyAfter;
  };
  // Each charge is price plus 500: half a tank costs 1040 and leaves 8960. A full tank costs 1580
  // and turns 300 into -1280, and a repair from 0.2 costs 900 and takes -50 to -950.
  for (const Case& c : {Case{kRepair, 0, 10000, 9000}, Case{kFuel, 0.5f, 10000, 8960},
                        Case{kFuel, 0, 300, -1280}, Case{kRepair, 0.2f, -50, -950}}) {
    SCOPED_TRACE(std::string(c.service.button) + " with " + std::to_string(c.moneyBefore));
    DriveRig rig;
    state::Prefs::Money(c.moneyBefore);
    // The total starts above zero to show that the service adds to it and does not overwrite it.
    state::Prefs::MoneySpent(100);
    stranded(rig, c.service, c.level);
    // The engine gets half a second to stop, because its restart is what the test later looks for.
    rig.seconds(0.5);
    ASSERT_FALSE(rig.truck->engineRunning);
    rig.tap(std::string(c.service.panel) + "/" + c.service.button);
    rig.tap("UI/RepairGas/Bg/Pay");
    EXPECT_FALSE(rig.at("UI/RepairGas").activeSelf());
    EXPECT_FALSE(rig.at(c.service.panel).activeSelf());
    // Both the saved value and the gauge have to be filled; with just one of them restored, the
    // display and the saved state would disagree.
    EXPECT_EQ(c.service.saved(), 1.0f);
    EXPECT_EQ(fillAt(rig, c.service.gauge), 1.0f);
    EXPECT_EQ(state::Prefs::Money(), c.moneyAfter) << "too little money still buys the service";
    EXPECT_EQ(state::Prefs::MoneySpent(), 100 + c.moneyBefore - c.moneyAfter);
    EXPECT_FALSE(rig.buttons().isWreckOrFuelOut);
    // The start takes time, so the engine is checked after 1.2 s and not right after the tap.
    rig.seconds(1.2);
    EXPECT_TRUE(rig.truck->engineRunning) << "the service starts the engine";
    rig.seconds(1.0);  // the start is over
    // The click has to stop the running engine, which shows that the block set by stranded() is
    // gone.
    rig.buttons().OnClick("StartStop");
    EXPECT_FALSE(rig.truck->engineRunning) << "and the engine switch works again";
  }
}

TEST(RoadService, TheDialogClosesWithoutChargingAndOpensAgainFromThePanel) {
  DriveRig rig;
  stranded(rig, kFuel, 0);
  rig.tap("UI/DashBoard/Fuel/FuelRunOut/FuelRunOut");
  rig.tap("UI/RepairGas/Bg/Close");
  EXPECT_FALSE(rig.at("UI/RepairGas").activeSelf());
  // Closing costs nothing, not even the fee: the balance is still the one the test began with.
  EXPECT_EQ(state::Prefs::Money(), 10000);
  EXPECT_TRUE(rig.at("UI/DashBoard/Fuel/FuelRunOut").activeSelf()) << "the way out stays";
  // The second tap shows that closing leaves nothing behind that would keep the dialog from
  // opening again.
  rig.tap("UI/DashBoard/Fuel/FuelRunOut/FuelRunOut");
  EXPECT_TRUE(rig.at("UI/RepairGas").activeSelf());
}

TEST(RoadService, ARewardedVideoIsOfferedOnceVideosCanBeShownAndServesForFree) {
  DriveRig rig;
  std::vector<std::string> shown;
  // Setting this link is what makes videos available. It is set before the dialog opens, since the
  // offer and its text are checked as soon as it is up.
  ControlsLinks::current().showRewardedVideo = [&](const std::string& kind) {
    shown.push_back(kind);
  };
  stranded(rig, kRepair, 0.5f);
  rig.tap("UI/DashBoard/TruckDamage/Wreck/Wreck");
  ASSERT_TRUE(rig.at("UI/RepairGas/Bg/Watch").activeSelf());
  EXPECT_NE(textAt(rig, "UI/RepairGas/Bg/Text")
                .find("watch an ad video for <color=#008000ff>free</color> repair"),
            std::string::npos);
  rig.tap("UI/RepairGas/Bg/Watch");
  // Tapping the button just asks for a video of this kind. The reward comes later by a separate
  // call, which the test makes itself in place of the video.
  EXPECT_EQ(shown, std::vector<std::string>{"RepairService"});
  // The video's reward, as the rewarded-video manager hands it out.
  rig.buttons().RepairService(true, 0);
  // The service was called with a fee of 0 and as a reward, so neither the fee nor the price of
  // 250 for half a repair is taken.
  EXPECT_EQ(state::Prefs::Money(), 10000);
  EXPECT_EQ(state::Prefs::TruckDamage(), 1.0f);
  rig.seconds(1.2);
  EXPECT_TRUE(rig.truck->engineRunning);
}

}  // namespace
}  // namespace test

}  // namespace lh::truck
