// The repair and fuel stations on the real scene "Main": every station zone sells its service,
// the offer is priced from the saved condition or tank level and the station's price, paying
// restores the saved value (also with too little money), a video serves for free once rewarded
// videos exist, and one offer per visit.
#include "jobs/HeldJobScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/stations/RepairAndGas.h"
#include "truck/stations/RepairAndGasLinks.h"
#include "world/WorldBuilder.h"

namespace lh::truck {

namespace {

using Scene = jobs::testing::HeldJobScene;

// The tests write a starting level into these fill amounts and read the result back after a
// service. On both, 1.0 is the good end: a full tank and an undamaged truck.
constexpr const char* kFuelGauge = "UI/DashBoard/Fuel/Radial";
constexpr const char* kDamageGauge = "UI/DashBoard/TruckDamage/Radial";

// Expected texts run through the same formatter for each amount, so the tests fix the sums and not
// the spelling of money.
std::string money(float value) { return state::KoraTools::MoneyStr(value); }

class Stations : public Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    // Cleared before start(), so the scene begins with no rewarded-video handler and the offer has
    // no Watch button unless a test installs one.
    RepairAndGasLinks::reset();
    start();
  }
  void TearDown() override {
    // The video test leaves a handler that refers to a vector local to its body. That vector is
    // gone by now, so the handler is dropped before the scene is torn down.
    RepairAndGasLinks::reset();
    Scene::TearDown();
  }
  // Most tests hand this collider straight to the zone's trigger handlers, which opens and ends a
  // visit without moving the truck or running physics.
  static lh::Collider& truckCollider() {
    return *lh::Engine::instance()
                .scene()
                .findWithTag("PlayerTraffic")
                ->getComponent<lh::Collider>();
  }
  // The first station of the scene, made to sell `type` at `price`.
  static RepairAndGas& station(const std::string& type, float price) {
    // It is the same zone on every call, so hasEntered survives from one case to the next. A case
    // has to end with onTriggerExit, or the next onTriggerEnter opens no offer.
    RepairAndGas& station =
        *find("Areas/Stations")->children().front()->getComponent<RepairAndGas>();
    station.Type = type;
    station.price = price;
    return station;
  }
  static void gauge(const char* path, float fill) { at<lh::UiImage>(path)->fillAmount = fill; }
  static void click(const std::string& path) {
    at<lh::Button>(path)->click();
    // One frame after the click lets work left for the next update happen before the checks.
    frames(1);
  }
};

TEST_F(Stations, EveryStationZoneSellsTheServiceAndPriceOfTheWorld) {
  const lh::GameObject* stations = find("Areas/Stations");
  ASSERT_NE(stations, nullptr);
  // Guards the loop below, which would pass without checking anything if the world had built no
  // stations.
  ASSERT_GT(stations->children().size(), 20u);
  int repairs = 0;
  for (const auto& zone : stations->children()) {
    const auto* station = zone->getComponent<RepairAndGas>();
    const auto* data = zone->getComponent<world::WorldZone>();
    ASSERT_NE(station, nullptr) << zone->name();
    EXPECT_EQ(station->Type, data->Type) << zone->name();
    EXPECT_FLOAT_EQ(station->price, data->price) << zone->name();
    EXPECT_FALSE(station->hasEntered);
    // The comparison adds 1 for a repair station and 0 for the others.
    repairs += station->Type == "Repair";
  }
  EXPECT_GT(repairs, 5) << "repair and fuel stations both";
}

// Calls the trigger handlers directly and compares whole texts, so a changed word fails as surely
// as a wrong sum.
TEST_F(Stations, TheOfferIsPricedFromTheConditionOrTheTankAndTheStationsPrice) {
  struct Case {
    const char* type;
    float price, level;  // the condition for a repair, the gauge's tank level for fuel
    int cost, litres;
  };
  // A repair costs 500 for the whole condition, times the price: 0.25 missing at 1.0 is 125, all
  // of it missing at 0.8 is 400. A tank holds 800 litres: half empty is 400 L, at 1.5 that makes
  // 600; three quarters empty is 600 L, at 1.65 that makes 990. With nothing missing the offer
  // still opens, at a cost of 0.
  const Case cases[] = {
      {"Repair", 1.0f, 0.75f, 125, 0}, {"Repair", 0.8f, 0.0f, 400, 0},
      {"Repair", 1.1f, 1.0f, 0, 0},    {"Gas", 1.5f, 0.5f, 600, 400},
      {"Gas", 1.0f, 1.0f, 0, 0},       {"Gas", 1.65f, 0.25f, 990, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.level));
    const bool repair = std::string(c.type) == "Repair";
    state::Prefs::TruckDamage(repair ? c.level : 1.0f);
    // 0.9 differs from each fuel level in the table, so finding c.level in the saved value later
    // proves that entering the station copied the gauge there.
    state::Prefs::Fuel(0.9f);  // the gauge, not this, is the tank during a drive
    gauge(kFuelGauge, repair ? 0.9f : c.level);
    RepairAndGas& zone = station(c.type, c.price);
    zone.onTriggerEnter(truckCollider());
    ASSERT_TRUE(shown("UI/RepairGas"));
    EXPECT_EQ(text("UI/RepairGas/Bg/Pay/Text"), "Pay " + money(float(c.cost)));
    const std::string message =
        repair ? "Do you want to repair truck? It will cost " + money(float(c.cost))
               : "Do you want to refill your truck?\n\n Fuel Needed : " + std::to_string(c.litres) +
                     " L\nTotal Cost : " + money(float(c.cost));
    EXPECT_EQ(text("UI/RepairGas/Bg/Text"), message) << "no video offered while none can be shown";
    EXPECT_FALSE(shown("UI/RepairGas/Bg/Watch"));
    if (!repair) {
      EXPECT_FLOAT_EQ(state::Prefs::Fuel(), c.level) << "the gauge was saved";
    }
    // Ends the visit, which closes the panel and lets the next case use the same zone.
    zone.onTriggerExit(truckCollider());
    EXPECT_FALSE(shown("UI/RepairGas"));
  }
}

TEST_F(Stations, PayingRestoresTheSavedValueAndChargesWhatTheOfferNamedEvenBelowZero) {
  struct Case {
    const char* type;
    float price, level, moneyBefore, moneyAfter;
    const char* gauge;
    const char* note;
    const char* noteText;
  };
  // The repair takes 125 from 1000 and leaves 875. The fuel costs 600 with only 100 in hand, and
  // the balance goes down to -500 instead of the sale being refused.
  const Case cases[] = {
      {"Repair", 1.0f, 0.75f, 1000, 875, kDamageGauge, "UI/DashBoard/TruckDamage/Message",
       "Truck\r\nRepaired!"},
      {"Gas", 1.5f, 0.5f, 100, -500, kFuelGauge, "UI/DashBoard/Fuel/Message", "Truck\r\nRefilled!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const bool repair = std::string(c.type) == "Repair";
    state::Prefs::Money(c.moneyBefore);
    // Starting from 50 shows that the cost is added to the total and does not replace it: 175
    // after the repair, 650 after the fuel.
    state::Prefs::MoneySpent(50);
    state::Prefs::TruckDamage(repair ? c.level : 1.0f);
    gauge(kDamageGauge, repair ? c.level : 1.0f);
    gauge(kFuelGauge, repair ? 1.0f : c.level);
    RepairAndGas& zone = station(c.type, c.price);
    zone.onTriggerEnter(truckCollider());
    // The condition falls from 0.75 to 0.65 with the offer open. Priced anew at the click, the
    // repair would cost 175; the expected balance of 875 holds it to the 125 on the panel.
    state::Prefs::TruckDamage(repair ? c.level - 0.1f : 1.0f);  // a knock while deciding
    click("UI/RepairGas/Bg/Pay");
    EXPECT_FALSE(shown("UI/RepairGas"));
    EXPECT_EQ(state::Prefs::Money(), c.moneyAfter) << "what the offer named, and no dead end";
    EXPECT_EQ(state::Prefs::MoneySpent(), 50 + c.moneyBefore - c.moneyAfter);
    EXPECT_EQ(repair ? state::Prefs::TruckDamage() : state::Prefs::Fuel(), 1.0f);
    EXPECT_EQ(at<lh::UiImage>(c.gauge)->fillAmount, 1.0f);
    EXPECT_TRUE(shown(c.note));
    EXPECT_EQ(text(std::string(c.note) + "/Image/Text"), c.noteText);
    // Three seconds at 60 frames a second, with five frames to spare for the note to go.
    frames(60 * 3 + 5);
    EXPECT_FALSE(shown(c.note)) << "the note goes after 3 s";
    // Paying closes the panel but does not end the visit; only the exit below does.
    EXPECT_TRUE(zone.hasEntered) << "one offer per visit";
    zone.onTriggerExit(truckCollider());
  }
}

TEST_F(Stations, TheVideoIsOfferedOnceRewardedVideosExistAndItsRewardServesForFree) {
  std::vector<std::string> asked;
  // Installing this handler is what brings up the Watch button. It only records the kind asked
  // for, so the test has to deliver the reward itself.
  RepairAndGasLinks::current().showRewardedVideo = [&](const std::string& kind) {
    asked.push_back(kind);
  };
  // At half level and price 1.0 the services would cost 250 and 400, so a charge by mistake would
  // show in the balance.
  state::Prefs::Money(1000);
  for (const char* type : {"Repair", "Gas"}) {
    SCOPED_TRACE(type);
    state::Prefs::TruckDamage(0.5f);
    gauge(kFuelGauge, 0.5f);
    RepairAndGas& zone = station(type, 1.0f);
    zone.onTriggerEnter(truckCollider());
    ASSERT_TRUE(shown("UI/RepairGas/Bg/Watch"));
    EXPECT_NE(text("UI/RepairGas/Bg/Text").find("<color=#008000ff>free</color>"),
              std::string::npos);
    click("UI/RepairGas/Bg/Watch");
    // The kind passed to the video handler is the station's Type, which tells the two rewards
    // apart.
    ASSERT_EQ(asked.back(), type);
    // What the rewarded-video manager does with the reward.
    std::string(type) == "Repair" ? zone.Repair(true) : zone.Gas(true);
    // The true argument marks the service as paid for by the video: the value is restored and the
    // money stays as it was.
    EXPECT_EQ(state::Prefs::Money(), 1000);
    EXPECT_EQ(std::string(type) == "Repair" ? state::Prefs::TruckDamage() : state::Prefs::Fuel(),
              1.0f);
    zone.onTriggerExit(truckCollider());
  }
}

TEST_F(Stations, OnlyTheTrucksLeavingEndsTheVisitAndAnotherOfferNeedsANewVisit) {
  RepairAndGas& zone = station("Gas", 1.0f);
  // This object carries a collider but not the tag by which the truck is found.
  lh::GameObject& car = lh::Engine::instance().scene().createObject("Car");
  lh::BoxCollider& carCollider = car.addComponent<lh::BoxCollider>();
  // The car must not use up the visit either: the truck's entry right after it still has to open
  // the offer.
  zone.onTriggerEnter(carCollider);
  EXPECT_FALSE(shown("UI/RepairGas")) << "a car is no customer";
  zone.onTriggerEnter(truckCollider());
  ASSERT_TRUE(shown("UI/RepairGas"));
  zone.onTriggerExit(carCollider);
  EXPECT_TRUE(shown("UI/RepairGas")) << "a car passing through the lay-by takes nothing away";
  // Closing the panel is not leaving. The truck is still inside, so the entry that follows stays
  // without an offer until an exit clears hasEntered.
  click("UI/RepairGas/Bg/Close");
  zone.onTriggerEnter(truckCollider());
  EXPECT_FALSE(shown("UI/RepairGas")) << "one offer per visit";
  zone.onTriggerExit(truckCollider());
  EXPECT_FALSE(zone.hasEntered);
  zone.onTriggerEnter(truckCollider());
  EXPECT_TRUE(shown("UI/RepairGas"));
}

TEST_F(Stations, ATruckThatRolledInStrandedDrivesOnAfterTheServiceItBought) {
  auto& buttons = *at<DashboardButtons>("UI/DashBoard");
  // panel is the one that the bought service has to take down; otherPanelUp says whether the other
  // trouble is there as well and must outlast it.
  struct Case {
    const char* type;
    const char* panel;
    bool otherPanelUp;
  };
  for (const Case& c : {Case{"Gas", "UI/DashBoard/Fuel/FuelRunOut", false},
                        Case{"Repair", "UI/DashBoard/TruckDamage/Wreck", false},
                        Case{"Gas", "UI/DashBoard/Fuel/FuelRunOut", true}}) {
    SCOPED_TRACE(std::string(c.type) + (c.otherPanelUp ? " with both panels up" : ""));
    const bool gas = std::string(c.type) == "Gas";
    find(c.panel)->setActive(true);
    // Set in each case, up or down, so that nothing left by an earlier case decides the result.
    find(gas ? "UI/DashBoard/TruckDamage/Wreck" : "UI/DashBoard/Fuel/FuelRunOut")
        ->setActive(c.otherPanelUp);
    // One flag stands for both troubles, so a service may clear it only when the other panel is
    // down too.
    buttons.isWreckOrFuelOut = true;
    RepairAndGas& zone = station(c.type, 1.0f);
    zone.onTriggerEnter(truckCollider());
    click("UI/RepairGas/Bg/Pay");
    EXPECT_FALSE(find(c.panel)->activeSelf());
    // In the third case fuel is bought while the wreck panel is up: the fuel panel goes, but the
    // flag stays true.
    EXPECT_EQ(buttons.isWreckOrFuelOut, c.otherPanelUp) << "the engine switch is free again";
    zone.onTriggerExit(truckCollider());
  }
}

// The truck driven into a fuel station's lay-by: the physics' own trigger opens the offer, and
// driving out closes it.
TEST_F(Stations, DrivingIntoAFuelStationOpensItsOfferAndLeavingClosesIt) {
  const lh::GameObject* fuel = nullptr;
  for (const auto& zone : find("Areas/Stations")->children()) {
    if (zone->getComponent<RepairAndGas>()->Type == "Gas") {
      fuel = zone.get();
      break;
    }
  }
  ASSERT_NE(fuel, nullptr);
  lh::GameObject& rig = truck();
  // The truck is set down at the station and does not drive there, so the regions around that spot
  // are shown first.
  world::showRegionsAround(lh::Engine::instance().scene(), fuel->transform().position());
  rig.transform().setPositionAndRotation(fuel->transform().position(),
                                         fuel->transform().rotation());
  // Ten frames give the physics time to notice the overlap and call the trigger by itself, which
  // the other tests do by hand.
  frames(10);
  ASSERT_TRUE(shown("UI/RepairGas")) << "at " << fuel->name();
  EXPECT_EQ(text("UI/RepairGas/Bg/Header/Title"), "Fuel station");
  // 200 units along the world's z axis takes the truck clear of the zone, whichever way the
  // station faces.
  rig.transform().setPosition(fuel->transform().position() + glm::vec3(0, 0, 200));
  frames(10);
  EXPECT_FALSE(shown("UI/RepairGas"));
}

}  // namespace

}  // namespace lh::truck
