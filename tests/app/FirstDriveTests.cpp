// The first drive on the real scene "Main" with the real content: the start on the road, a truck
// held still against the roadside offered a way out, lamp posts that count as a crash, the
// one-time hint that fits the drive, headlights kept across a restart and the on-screen wheel
// turning the way the front wheels steer.
#include <gtest/gtest.h>

#include "drive/Init.h"
#include "drive/StuckHelp.h"
#include "drive/StuckHelpLinks.h"
#include "drive/WarningPanel.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/Angles.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"
#include "support/MainSceneTest.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/SteeringWheel.h"
#include "world/RoadPose.h"
#include "world/WorldBuilder.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace lh::app {
namespace {

// Drives the loaded scene through its own input, buttons and preferences and then measures the
// truck's pose, the dashboard and the panels. A test normally calls startDriving, which loads the
// scene, answers the consent question and starts the engine, then places the truck, holds a key
// and plays frames before it checks. Key changes are queued, so they count only once frames are
// played after them. Preferences that shape the scene are set before the load, and object
// references belong to the scene that was loaded last.
class FirstDrive : public lh::test::MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    drive::StuckHelpLinks::reset();
    screen.width = 1280;
    screen.height = 720;
  }
  // The links go back to their defaults because a test may have put in a lambda that refers to its
  // own local variables, which are gone by now.
  void TearDown() override {
    Input::reset();
    drive::StuckHelpLinks::reset();
    MainSceneTest::TearDown();
  }
  // Cuts to whole frames at 60 a second: 0.1 s plays 6 frames, and anything under a sixtieth plays
  // none.
  static void play(float seconds) { frames(int(seconds * 60.0f)); }
  // The queued closure keeps the pointer and not the characters, so the name has to outlive the
  // queue; string literals do.
  void key(const char* name, bool down) {
    Input::queue([name, down] { Input::keyChange(name, down); });
  }
  // Loads "Main" and starts the engine the way a player does.
  VehicleController& startDriving() {
    load(60);
    // The sponsor-clip question of a first start comes before the engine.
    if (GameObject* decline = find("UI/Consent/Panel/Decline");
        decline && decline->activeInHierarchy())
      decline->getComponent<Button>()->onClick.invoke();
    play(1.0f);
    VehicleController* truck = driven();
    if (!truck) throw std::runtime_error("no driven truck");
    // What the start button does.
    truck->StartEngine(false);
    drive::Init::current()->StartEngine();
    // Gives the start sequence time to finish before a test presses the gas.
    play(6.0f);
    // The reference ends with the scene: after another load, fetch the truck again with driven().
    return *truck;
  }
  // Looks only at direct children of "Truck" and takes the first with a controller; null when
  // there is no holder or no such child.
  static VehicleController* driven() {
    GameObject* holder = find("Truck");
    if (!holder) return nullptr;
    for (const auto& child : holder->children()) {
      if (auto* controller = child->getComponent<VehicleController>()) return controller;
    }
    return nullptr;
  }
  static const world::World& theWorld() { return *world::WorldBuilder::current()->world(); }
  static const world::WorldGround& theGround() { return *world::WorldBuilder::current()->ground(); }
  // The truck's distance from the slow lane nearest to it, and how far its heading is from the
  // lane's, in degrees.
  static std::pair<float, float> offLane(const VehicleController& truck) {
    const Transform& t = truck.transform();
    const auto lane = world::nearestLanePose(theWorld(), theGround(), t.position(), t.forward());
    const glm::vec2 apart(t.position().x - lane->position.x, t.position().z - lane->position.z);
    const float heading = glm::degrees(std::atan2(t.forward().x, t.forward().z));
    return {glm::length(apart), std::abs(std::remainder(heading - lane->yaw, 360.0f))};
  }
  // Reads the condition off the dashboard's dial as the player sees it, where 1 is a full dial, so
  // frames must be played after a hit before the change can show.
  static float condition() {
    return find("UI/DashBoard/TruckDamage/Radial")->getComponent<UiImage>()->fillAmount;
  }
  static void putTruck(VehicleController& truck, glm::vec3 position, float yaw) {
    truck.transform().setPositionAndRotation(position, math::fromEuler(0, yaw, 0));
    // Without this the truck would carry its old speed into the new place.
    if (auto* body = truck.gameObject().getComponent<Rigidbody>()) body->velocity(glm::vec3(0));
  }
  // Nose against the central reservation's barrier, across the carriageway.
  static void noseIntoTheBarrier(VehicleController& truck) {
    // In the slow lane some way on, past the hub's disc, where the barrier runs.
    const Transform& t = truck.transform();
    const auto lane = world::nearestLanePose(theWorld(), theGround(),
                                             t.position() + t.forward() * 60.0f, t.forward());
    const glm::vec3 along = math::rotateByYaw(glm::vec3(0, 0, 1), lane->yaw);
    // Up cross along points to the right of travel: with a lane yaw of 0, along is +z and right is
    // +x.
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), along);
    // Faces opposite to right, square to the lane: -90 degrees for a lane yaw of 0.
    const float yaw = glm::degrees(std::atan2(-right.x, -right.z));
    // Two metres left of the lane's centre, towards the reservation, and 0.8 above the lane so
    // that the truck does not start inside the road.
    putTruck(truck, lane->position - right * 2.0f + glm::vec3(0, 0.8f, 0), yaw);
  }
};

TEST_F(FirstDrive, TheFirstStartStandsInTheSlowLaneAndGasAloneDrivesAlongTheRoad) {
  VehicleController& truck = startDriving();
  // The world's own tests measure that pose against the roads; here the game puts the truck there.
  const world::World::City& berlin = *theWorld().city("Berlin");
  // The way out is asked for at the city's heading turned by half a circle.
  const auto exit = world::cityExitPose(theWorld(), theGround(), berlin, berlin.heading + 180.0f);
  // Stops here when there is no such pose, since the next checks dereference it.
  ASSERT_TRUE(exit);
  const Transform& t = truck.transform();
  EXPECT_LT(glm::distance(glm::vec2(t.position().x, t.position().z),
                          glm::vec2(exit->position.x, exit->position.z)),
            1.0f)
      << "in the slow lane of the way out";
  const float heading = glm::degrees(std::atan2(t.forward().x, t.forward().z));
  EXPECT_LT(std::abs(std::remainder(heading - exit->yaw, 360.0f)), 5.0f) << "facing along it";
  EXPECT_EQ(state::Prefs::CurrentCity(), "Berlin") << "still in the city's zone";
  // Kept as a copy, because the truck's position changes while it drives.
  const glm::vec3 start = truck.transform().position();
  // The road bends beyond: without steering, this is as far as gas alone should go.
  key("W", true);
  play(10.0f);
  key("W", false);
  EXPECT_GT(glm::length(truck.transform().position() - start), 60.0f);
  EXPECT_GT(truck.speed, 40.0f) << "nothing held it back";
  EXPECT_FLOAT_EQ(condition(), 1.0f) << "it touched nothing";
  // Checked after ten seconds without steering, so it also limits how far the truck may drift
  // sideways.
  EXPECT_LT(offLane(truck).first, 1.8f) << "still in its lane";
}

TEST_F(FirstDrive, ATruckHeldStillWithTheGasIsOfferedAResetToTheRoad) {
  VehicleController& truck = startDriving();
  auto& help = *find("UI/StuckHelp")->getComponent<drive::StuckHelp>();
  noseIntoTheBarrier(truck);
  key("W", true);
  // Two seconds must be too short for an offer and the seven reached below long enough, so the
  // default waiting time has to lie between them.
  play(2.0f);
  EXPECT_FALSE(help.offered()) << "not at once";
  play(5.0f);
  ASSERT_TRUE(help.offered()) << "after some seconds of gas against the barrier";
  EXPECT_TRUE(find("UI/StuckHelp/Panel/Rescue")->activeSelf())
      << "the road-assistance dialog of the scene is offered beside the reset";
  // The gas is let go before the reset so that the truck is measured where it was put, not after
  // driving on.
  key("W", false);
  play(0.1f);
  find("UI/StuckHelp/Panel/Reset")->getComponent<Button>()->onClick.invoke();
  play(1.0f);
  EXPECT_FALSE(help.offered());
  const auto [apart, turned] = offLane(truck);
  EXPECT_LT(apart, 1.0f) << "back in the slow lane";
  EXPECT_LT(turned, 5.0f) << "facing along it";
  // Pressing the same key again shows that the reset took the truck clear of the barrier, not just
  // that it moved it.
  key("W", true);
  play(8.0f);
  EXPECT_GT(truck.speed, 20.0f) << "and gas drives it away";
}

TEST_F(FirstDrive, TheOfferedRescueIsCalledAndADismissedOfferStaysAwayTillTheTruckMoves) {
  VehicleController& truck = startDriving();
  int rescues = 0;
  // Replaces the link after the scene is loaded and counts calls instead of opening a dialog.
  drive::StuckHelpLinks::current().openRescue = [&] { ++rescues; };
  auto& help = *find("UI/StuckHelp")->getComponent<drive::StuckHelp>();
  // A shorter wait than the default, so that the 1.5 s pauses below are long enough for a new
  // offer.
  help.stuckSeconds = 0.5f;
  noseIntoTheBarrier(truck);
  // The gas stays down to the end of the test, so the truck counts as stuck throughout and only
  // the player's answer can keep the offer away.
  key("W", true);
  play(3.0f);
  ASSERT_TRUE(help.offered());
  EXPECT_TRUE(find("UI/StuckHelp/Panel/Rescue")->activeSelf());
  find("UI/StuckHelp/Panel/Rescue")->getComponent<Button>()->onClick.invoke();
  EXPECT_EQ(rescues, 1);
  EXPECT_FALSE(help.offered());
  play(1.5f);
  ASSERT_TRUE(help.offered()) << "still stuck: offered again";
  find("UI/StuckHelp/Panel/Close")->getComponent<Button>()->onClick.invoke();
  // The same pause brought the offer back after the rescue, so its absence now comes from the
  // dismissal.
  play(1.5f);
  EXPECT_FALSE(help.offered()) << "dismissed";
}

TEST_F(FirstDrive, ALampPostIsSolidAndRunningIntoItIsACrash) {
  VehicleController& truck = startDriving();
  // The yard's lamps stand along its edges: drive at one from 25 m.
  const world::World::City& berlin = *theWorld().city("Berlin");
  // The lamp's place is given in the city's own axes, so the offset is turned by the city's
  // heading before it is added.
  const glm::quat turn = math::fromEuler(0, berlin.heading, 0);
  const glm::vec3 lamp = berlin.position + turn * glm::vec3(-79.0f, 0, 20.0f);
  const float level = theGround().roadLevel(lamp.x, lamp.z) + 0.6f;
  // Starts 25 m from the lamp along the city's +x axis and faces -x, straight at it: for a city
  // heading of 0 the yaw is -90.
  putTruck(
      truck,
      {lamp.x + (turn * glm::vec3(25, 0, 0)).x, level, lamp.z + (turn * glm::vec3(25, 0, 0)).z},
      berlin.heading - 90.0f);
  // Lets the truck settle from 0.6 above road level before the gas is pressed.
  play(0.5f);
  key("W", true);
  play(10.0f);
  const glm::vec3 at = truck.transform().position();
  EXPECT_GT(glm::length(glm::vec2(at.x - lamp.x, at.z - lamp.z)), 2.0f)
      << "it did not pass through";
  EXPECT_LT(condition(), 1.0f) << "the hit cost condition";
}

TEST_F(FirstDrive, TheOneTimeHintFitsTheDriveAndLeavesTheRoadClear) {
  struct Case {
    int job;
    bool coupled;
    const char* says;
  } cases[] = {
      {0, false, "Drive to a job point"},
      {3, false, "Follow the arrow to your trailer"},
      {3, true, "Follow the route to Munich"},
  };
  // The hint is made from the preferences alone, so these cases run before any scene is loaded.
  // The trailer's state matters once there is a job.
  for (const Case& c : cases) {
    state::Prefs::Job::JobID(c.job);
    state::Prefs::Job::To("Munich");
    state::Prefs::IsTrailerContacted(c.coupled);
    EXPECT_NE(drive::WarningPanel::hint().find(c.says), std::string::npos)
        << drive::WarningPanel::hint();
  }
  // The last case left job 3 behind; without this the panel would speak of the route to Munich.
  state::Prefs::Job::JobID(0);
  load(30);
  GameObject& warn = *find("UI/Warn");
  warn.setActive(true);
  play(1.0f);
  EXPECT_TRUE(warn.activeSelf());
  EXPECT_NE(warn.find("Text")->getComponent<Text>()->text.find("job point"), std::string::npos);
  // One second of the showing time has already passed, so this plays about a second beyond its
  // end.
  play(warn.getComponent<drive::WarningPanel>()->showSeconds);
  EXPECT_FALSE(warn.activeSelf()) << "gone after a few seconds";
  const auto corners = warn.getComponent<RectTransform>()->screenCorners();
  // Screen y grows upwards and corner 0 is the lower left, so the panel's bottom edge is tested:
  // in a view 720 pixels high it must lie above 396.
  EXPECT_GT(corners[0].y, 0.55f * float(platform->drawableSize().y))
      << "above the middle of the view";
}

TEST_F(FirstDrive, HeadlightsAreAsThePlayerLeftThemAfterARestart) {
  VehicleController& truck = startDriving();
  find("UI/DashBoard")->getComponent<truck::DashboardButtons>()->OnClick("Headlight");
  play(0.1f);
  ASSERT_TRUE(truck.lowBeamHeadLightsOn);
  EXPECT_FALSE(truck.highBeamHeadLightsOn);
  load(60);
  // The load replaced the scene, so the earlier truck reference is no longer used and the new
  // truck is fetched.
  ASSERT_NE(driven(), nullptr);
  EXPECT_TRUE(driven()->lowBeamHeadLightsOn) << "dipped again";
  EXPECT_FALSE(driven()->highBeamHeadLightsOn);
  const GameObject& lights = *driven()->gameObject().find("Chassis/Lights");
  // The flags above only record the choice; these objects are what shows the lamps lit.
  for (const char* lamp : {"HeadLight", "Brake", "Markers"}) {
    EXPECT_TRUE(lights.find(lamp)->activeSelf()) << lamp << " lit again";
  }
}

TEST_F(FirstDrive, TheOnScreenWheelTurnsClockwiseAsTheFrontWheelsSteerRight) {
  // Set before the load so that the drive starts with the on-screen wheel.
  state::Prefs::Controller(2);
  VehicleController& truck = startDriving();
  // The sign lets both directions share the same checks: for "A" each reading must be negative.
  for (const auto& [key_, sign] : {std::pair{"D", 1.0f}, std::pair{"A", -1.0f}}) {
    key(key_, true);
    play(0.2f);
    // The wheel's top edge, left corner to right corner, on screen (y up): clockwise turns it
    // downwards.
    const auto corners = find("UI/Controls/SteeeringWheel/Steering Wheel")
                             ->getComponent<RectTransform>()
                             ->screenCorners();
    const glm::vec2 edge = corners[2] - corners[1];
    // At rest the edge lies along +x and the angle is 0; a turn of 10 degrees clockwise tips it to
    // -10, which the minus makes 10.
    const float clockwise = -glm::degrees(std::atan2(edge.y, edge.x));
    const glm::vec3 wheel = truck.gameObject().find("Wheel Models/FR")->transform().forward();
    // The dot product is the sine of the steering angle, so the limit of 0.02 is a little over 1
    // degree.
    const float steered = glm::dot(wheel, truck.transform().right());
    // All three readings are taken while the key is held; the release below then gives the wheel a
    // second to return before the other direction.
    const float input = truck.steerInput;
    key(key_, false);
    play(1.0f);
    EXPECT_GT(sign * clockwise, 5.0f) << key_ << ": the on-screen wheel turns that way";
    EXPECT_GT(sign * input, 0.0f) << key_ << ": the truck steers that way";
    EXPECT_GT(sign * steered, 0.02f) << key_ << ": the front wheels point that way";
  }
}

}  // namespace
}  // namespace lh::app
