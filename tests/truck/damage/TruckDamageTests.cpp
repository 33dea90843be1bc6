// Truck and cargo damage: impacts by speed on the truck and the trailer, the pause after a
// collision, the road that does no harm, the engine message, the wreck and its engine stop, the
// accident count and its achievements, and a real body hitting a wall.
#include <gtest/gtest.h>

#include "../controls/ControlsRig.h"
#include "platform/physics/PhysicsComponents.h"
#include "state/PrefsKeys.h"
#include "truck/damage/AccidentAchievements.h"
#include "truck/damage/DamageLinks.h"
#include "truck/damage/TruckDamage.h"
#include "world/WorldLayers.h"

namespace lh::truck {

namespace test {
namespace {

// The layer tells hit() what was struck: props do damage, the road does not.
constexpr int kProps = world::layers::Props;
constexpr int kRoad = world::layers::Road;

// The controls' drive rig with a TruckDamage on its truck (and one with isTrailer on its
// trailer), the saved condition set before the first frame.
struct DamageOptions {
  // A condition of 1 is an undamaged truck and 0 a wreck.
  float condition = 1;
  bool trailer = false;
  bool engineRunning = true;
  std::function<void()> saved;  // more saved state before the first frame
};

// Joins the drive rig, the damage components and the gauge. Saved state goes in through beforeUi,
// ahead of the interface, while the components are added afterwards and start in the frame run
// below.
struct DamageRig {
  explicit DamageRig(const DamageOptions& options = {})
      : rig({.trailer = options.trailer, .beforeUi = [options] {
               world::layers::define();
               state::Prefs::TruckDamage(options.condition);
               if (options.saved) options.saved();
             }}) {
    // Links are cleared here, so a test has to set its own after building the rig.
    DamageLinks::reset();
    rig.truck->engineRunning = options.engineRunning;
    const float condition = options.condition;
    const bool withTrailer = options.trailer;
    truck = &rig.truck->gameObject().addComponent<TruckDamage>();
    if (withTrailer) {
      cargo = &rig.trailer->addComponent<TruckDamage>();
      // The flag is set before the first frame, so the component starts as the trailer's and keeps
      // to the cargo.
      cargo->isTrailer = true;
    }
    rig.frame();
    // The driving scene loads the gauge from the saved condition on its first frame.
    gauge().fillAmount = condition;
  }
  // Links set by a test may refer to its local variables, so they are dropped with the rig.
  ~DamageRig() { DamageLinks::reset(); }
  lh::UiImage& gauge() { return rig.component<lh::UiImage>("UI/DashBoard/TruckDamage/Radial"); }
  bool shown(const std::string& path) { return rig.at(path).activeSelf(); }

  // The two pointers below refer to components on this rig's objects and are valid only as long as
  // it lives.
  DriveRig rig;
  TruckDamage* truck = nullptr;
  TruckDamage* cargo = nullptr;
};

TEST(TruckDamage, ImpactsCostTheTruckTheirSpeedOverEightHundred) {
  struct Case {
    float condition, speed;
    float after;
    bool wrecked, engineMessage;
  };
  // The loss is speed over 800: 40 takes 0.05 from 0.33 and leaves 0.28, low enough for the engine
  // message. From 0.06, a hit at 8.8 leaves 0.049, and from 0.0501 one at 0.1 leaves 0.049975;
  // both drop to 0 as wrecks. A hit worth more than what is left also ends at 0, never below.
  const Case cases[] = {
      {1, 8, 0.99f, false, false},   {1, 0.4f, 0.9995f, false, false},
      {1, 80, 0.9f, false, false},   {0.33f, 40, 0.28f, false, true},
      {0.06f, 8.8f, 0, true, false}, {0.0501f, 0.1f, 0, true, false},
      {0.2f, 400, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.condition) + " hit at " + std::to_string(c.speed));
    DamageRig d({.condition = c.condition});
    // hit() is called directly with speed and layer, so the figures don't depend on the physics;
    // the last test covers a real collision.
    d.truck->hit(c.speed, kProps);
    EXPECT_NEAR(d.gauge().fillAmount, c.after, 1e-5f);
    EXPECT_EQ(state::Prefs::TruckDamage(), d.gauge().fillAmount) << "saved at every hit";
    EXPECT_EQ(d.shown("UI/DashBoard/TruckDamage/Wreck"), c.wrecked);
    EXPECT_EQ(d.rig.truck->engineRunning, !c.wrecked);
    EXPECT_EQ(d.rig.buttons().isWreckOrFuelOut, c.wrecked);
    EXPECT_EQ(d.shown("UI/DashBoard/TruckDamage/Message"), c.engineMessage)
        << "never over the wreck panel";
    if (c.engineMessage) {
      EXPECT_EQ(d.rig.component<lh::Text>("UI/DashBoard/TruckDamage/Message/Image/Text").text,
                "Engine needs to be repaired!");
      // The 0.1 s over the ten seconds keeps the check clear of the exact frame in which the
      // message goes.
      d.rig.seconds(10.1);
      EXPECT_FALSE(d.shown("UI/DashBoard/TruckDamage/Message")) << "for ten seconds";
    }
  }
}

TEST(TruckDamage, ACollisionPausesDamageForThreeSecondsAndTheRoadDoesNone) {
  DamageRig d;
  d.truck->hit(8, kProps);
  // Without the pause this hit would cost another 0.1.
  d.truck->hit(80, kProps);
  EXPECT_NEAR(d.gauge().fillAmount, 0.99f, 1e-5f) << "a second hit within 3 s does nothing";
  d.rig.seconds(3.1);
  // Even a touch of the road starts the pause, which the next hit then runs into: at 80 it would
  // otherwise bring the gauge down to 0.89.
  d.truck->hit(0.1f, kRoad);
  EXPECT_NEAR(d.gauge().fillAmount, 0.99f, 1e-5f) << "the road does no damage";
  d.truck->hit(80, kProps);
  EXPECT_NEAR(d.gauge().fillAmount, 0.99f, 1e-5f) << "but still pauses damage";
  d.rig.seconds(3.1);
  // With the pause over, damage counts again: 0.99 less 8/800 is 0.98.
  d.truck->hit(8, kProps);
  EXPECT_NEAR(d.gauge().fillAmount, 0.98f, 1e-5f);
}

TEST(TruckDamage, TrailerHitsAboveThreeMetresASecondCostTheCargoAndShowTheNotice) {
  struct Case {
    float cargo, speed, after;
    bool notice;
  };
  for (const Case& c :
       {Case{1, 3, 1, false}, Case{1, 5, 0.995f, true}, Case{0.001f, 20, -0.019f, true}}) {
    SCOPED_TRACE(c.speed);
    DamageRig d({.trailer = true});
    state::Prefs::TrailerDamage(c.cargo);
    d.cargo->hit(c.speed, kProps);
    EXPECT_NEAR(state::Prefs::TrailerDamage(), c.after, 1e-6f) << "no lower bound";
    EXPECT_EQ(d.gauge().fillAmount, 1.0f) << "the truck is not touched";
    // The notice is looked for after a frame. It takes the place of the current job in the bottom
    // bar, so exactly one of the two is on show.
    d.rig.frame();
    EXPECT_EQ(d.shown("UI/DashBoard/BottomBg/CargoDamage"), c.notice);
    EXPECT_EQ(d.shown("UI/DashBoard/BottomBg/CurrentJob"), !c.notice);
    d.rig.seconds(3.1);
    EXPECT_FALSE(d.shown("UI/DashBoard/BottomBg/CargoDamage")) << "for three seconds";
    EXPECT_TRUE(d.shown("UI/DashBoard/BottomBg/CurrentJob"));
  }
}

TEST(TruckDamage, TheWreckStopsTheEngineOnceAndBlocksTheEngineSwitchUntilARepair) {
  DamageRig d({.condition = 0.06f});
  d.truck->hit(8.8f, kProps);
  ASSERT_TRUE(d.truck->isRescueShowing);
  EXPECT_FALSE(d.rig.truck->engineRunning);
  d.rig.seconds(0.5);
  d.rig.buttons().OnClick("StartStop");
  // The repair below shows that 2.5 s is enough for a start, so an engine still off here was
  // blocked and not just slow.
  d.rig.seconds(2.5);
  EXPECT_FALSE(d.rig.truck->engineRunning) << "the engine switch is blocked";

  d.rig.buttons().RepairService(false, 500);
  d.rig.seconds(2.5);
  ASSERT_TRUE(d.rig.truck->engineRunning);
  EXPECT_EQ(d.gauge().fillAmount, 1.0f);
  // The gauge is lowered by hand so that the same hit would wreck the truck again. More than three
  // seconds have passed since the first one, so the pause does not interfere.
  d.gauge().fillAmount = 0.06f;
  d.truck->hit(8.8f, kProps);
  EXPECT_EQ(d.gauge().fillAmount, 0.0f);
  EXPECT_TRUE(d.rig.truck->engineRunning) << "a second wreck in a drive only empties the gauge";
  EXPECT_FALSE(d.shown("UI/DashBoard/TruckDamage/Wreck"));
}

TEST(TruckDamage, ATruckSavedAsAWreckIsWreckedOnceItsEngineFirstRuns) {
  DamageRig d({.condition = 0, .engineRunning = false});
  d.rig.seconds(0.5);
  // A saved condition of 0 alone does not bring up the wreck; the rescue waits until the engine
  // has run.
  EXPECT_FALSE(d.truck->isRescueShowing);
  d.rig.buttons().OnClick("StartEngine");  // the first start of the drive is never blocked
  d.rig.seconds(2.5);
  EXPECT_TRUE(d.truck->isRescueShowing);
  EXPECT_TRUE(d.shown("UI/DashBoard/TruckDamage/Wreck")) << "road assistance is the way on";
  EXPECT_FALSE(d.rig.truck->engineRunning);
}

TEST(TruckDamage, AccidentsAreCountedSavedAndReportedUntilTheServiceConfirms) {
  // These are declared before the rig, so they outlive it and the link that captures them, which
  // the rig's destructor clears.
  std::vector<std::string> reports;
  bool succeed = false;
  DamageRig d({.trailer = true});
  DamageLinks::current().reportAchievement = [&](const std::string& id, float progress,
                                                 std::function<void(bool)> done) {
    EXPECT_EQ(progress, 100.0f);
    reports.push_back(id);
    // The answer is given at once, and the flag lets the test choose between failure and success.
    done(succeed);
  };
  auto accident = [&] {
    // An accident at 0.1 costs just 0.000125, so a dozen of them leave the truck far from a wreck.
    // The wait outlasts the pause, so each one counts.
    d.truck->hit(0.1f, kProps);
    d.rig.seconds(3.1);
  };
  for (int i = 0; i < 9; ++i) accident();
  EXPECT_TRUE(reports.empty());
  // The tenth accident is the first to report.
  accident();
  EXPECT_EQ(reports, std::vector<std::string>{"longhaul.careless_driver"});
  EXPECT_EQ(state::PlainKeys::Collisions10Reported.get(), 0) << "a failed report stores nothing";
  succeed = true;
  // The eleventh accident reports again because the tenth's report was not confirmed. This one is,
  // so the twelfth stays quiet.
  accident();
  EXPECT_EQ(reports.size(), 2u) << "the report repeats on the next accident";
  EXPECT_EQ(state::PlainKeys::Collisions10Reported.get(), 1);
  accident();
  EXPECT_EQ(reports.size(), 2u) << "and stops once confirmed";

  d.rig.frame();
  d.truck->onApplicationPause(true);
  // The trailer is paused after the truck, so if it saved a count of its own, that would replace
  // the 12.
  d.cargo->onApplicationPause(true);
  EXPECT_EQ(state::PlainKeys::CollisionCount.get(), 12)
      << "saved when the app pauses; the trailer, which does not count, does not overwrite it";
}

TEST(TruckDamage, TheFiftiethAndHundredthAccidentsReportTheOtherTwo) {
  std::vector<std::string> reports;
  DamageRig d({.saved = [] {
    // With 49 accidents saved and the report for ten already confirmed, the next hit is the
    // fiftieth and sends a single report.
    state::PlainKeys::CollisionCount.set(49);
    state::PlainKeys::Collisions10Reported.set(1);
  }});
  DamageLinks::current().reportAchievement = [&](const std::string& id, float,
                                                 std::function<void(bool)> done) {
    reports.push_back(id);
    done(true);
  };
  d.truck->hit(0.1f, kProps);
  EXPECT_EQ(reports, std::vector<std::string>{"longhaul.reckless_driver"});
  // The counter is moved on to 99 so that the next hit is the hundredth; the pause has to pass
  // first or it would not count.
  d.truck->accTimes = 99;
  d.rig.seconds(3.1);
  d.truck->hit(0.1f, kProps);
  EXPECT_EQ(reports.back(), "longhaul.clumsy_driver");
  d.rig.frame();
  ASSERT_EQ(state::PlainKeys::Collisions100Reported.get(), 1);
  // Calling start() again makes the component look at the saved reports as at the beginning of a
  // drive.
  d.truck->start();  // the next drive's first frame
  EXPECT_FALSE(d.truck->checkAcc) << "all three reported: nothing is counted any more";
}

TEST(TruckDamage, ABodyDrivenIntoAWallLosesItsImpactSpeedOverEightHundred) {
  DamageRig d;
  // This test needs real contacts, so it adds a physics system; it is declared after the rig and
  // so goes before it.
  lh::PhysicsSystem physics;
  lh::GameObject& wall = d.rig.scene().createObject("Barrier");
  wall.layer(kProps);
  wall.transform().setPosition({0, 1, 10});
  // The wall has no rigid body and stays put. Its near face is at z = 9.5 and the truck's front at
  // 2, so at 12 m/s they meet after about 0.63 s, well within the 1.5 s run.
  wall.addComponent<lh::BoxCollider>().size = {10, 2, 1};
  lh::GameObject& truck = d.rig.truck->gameObject();
  truck.transform().setPosition({0, 1, 0});
  auto& body = truck.addComponent<lh::Rigidbody>();
  body.mass = 8000;
  // There is no ground here, so gravity is off to keep the truck level and its speed at the wall
  // equal to the one given.
  body.useGravity = false;
  truck.addComponent<lh::BoxCollider>().size = {2, 2, 4};
  d.rig.frame();  // the bodies join the world
  body.velocity({0, 0, 12});
  d.rig.seconds(1.5);
  // An impact at 12 costs 0.015 and leaves 0.985. The tolerance allows 0.4 m/s of difference, and
  // further contacts fall within the three-second pause.
  EXPECT_NEAR(d.gauge().fillAmount, 1 - 12.0f / 800, 0.0005f);
}

}  // namespace
}  // namespace test

}  // namespace lh::truck
