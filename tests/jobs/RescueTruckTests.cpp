// Road assistance on the real scene "Main": the dialog names the fee and the place, a rig with
// its trailer goes onto the nearest point of the route facing the way the route runs and stays
// hitched, a lone truck goes to the nearest city, the fee is charged only when paid (also with
// too little money), and the held job is never lost.
#include "HeldJobScene.h"

#include "jobs/RescueTruck.h"
#include "jobs/RescueTruckLinks.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/splines/SplineComponents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/KoraTools.h"
#include "truck/controls/ControlsLinks.h"
#include "world/WorldLayers.h"

#include <glm/geometric.hpp>

namespace lh::jobs {

namespace {

using testing::HeldJobScene;

// Paths of the dialog's texts and buttons are built from this one, and its visibility tells
// whether the dialog is open.
constexpr const char* kWindow = "UI/RescueMenu/Window";

// The links are reset before and after each test, so a callback set by one cannot reach another.
// Time is reset too, because an open dialog sets the time scale and the physics step to zero and a
// test may end in that state.
class Rescue : public HeldJobScene {
 protected:
  void SetUp() override {
    HeldJobScene::SetUp();
    RescueTruckLinks::reset();
  }
  void TearDown() override {
    RescueTruckLinks::reset();
    lh::Time::reset();
    HeldJobScene::TearDown();
  }
  static RescueTruck& menu() { return *at<RescueTruck>("UI/RescueMenu"); }
  // A press of the button; the frame after it is the test's to play.
  static void press(const std::string& path) { at<lh::Button>(path)->click(); }
  static void click(const std::string& path) {
    press(path);
    frames(1);
  }
  // The truck stranded somewhere, overturned, still moving.
  static void strand(glm::vec3 place) {
    lh::GameObject& rig = truck();
    // A roll of 95 degrees lays the truck on its side. Together with the leftover velocity this
    // makes the rescue restore rotation and motion as well as position.
    rig.transform().setPositionAndRotation(place, lh::math::fromEuler(0, 30, 95));
    rig.getComponent<lh::Rigidbody>()->velocity({3, 0, 2});
  }
  static glm::vec3 spawnOf(const std::string& city, const char* spot) {
    return find("Areas/SpawnPoints/" + city + "/" + spot)->transform().position();
  }
  // The distance between the coupling points of trailer and truck, near zero while hitched. It
  // dereferences trailer(), so a trailer must exist.
  static float kingPinGap() {
    return glm::distance(connectPoint(*trailer()), connectPoint(truck()));
  }
  // The road surface under a place, as a wheel would find it.
  static float roadBelow(glm::vec3 place) {
    lh::RayHit hit;
    // Limiting the ray to road and terrain keeps it from hitting the truck or trailer standing
    // there. It starts 5 m above the place and is 20 m long, so it finds ground down to 15 m
    // below.
    const uint32_t ground = (1u << world::layers::Road) | (1u << world::layers::Terrain);
    EXPECT_TRUE(lh::PhysicsSystem::current()->rayCast(place + glm::vec3(0, 5, 0), {0, -1, 0}, 20,
                                                      &hit, ground));
    return hit.point.y;
  }
};

// A place `across` metres beside the middle point of the route piece named `piece`, and that
// point with the way the route runs there (from the point towards the next one driven).
struct RoutePoint {
  glm::vec3 point, driven;
};
RoutePoint routePoint(const std::string& piece) {
  lh::GameObject* object = HeldJobScene::find("NavigationPath/" + piece);
  EXPECT_NE(object, nullptr) << piece;
  const std::vector<lh::GameObject*> points =
      object->getComponent<lh::SplinePath>()->controlPoints();
  // The point after the middle is read too, so a piece needs at least three control points: with
  // three, the middle is index 1 and the next is 2.
  const std::size_t middle = points.size() / 2;
  const glm::vec3 here = points[middle]->transform().position();
  const glm::vec3 next = points[middle + 1]->transform().position();
  // Pieces named "Backward" are driven against the order of their points. If the next point lies
  // 10 m further along z, the driven direction is (0, 0, 1) on a forward piece and (0, 0, -1) on a
  // backward one.
  const bool backward = piece.find("Backward") != std::string::npos;
  return {here, glm::normalize(backward ? here - next : next - here)};
}

// Local +z is the vehicle's front, so the dot product with a unit direction is 1 when it faces
// exactly that way.
glm::vec3 forwardOf(const lh::GameObject& object) {
  return object.transform().rotation() * glm::vec3(0, 0, 1);
}

TEST_F(Rescue, TheTowButtonOpensTheDialogFrozenWithTheFeeAndThePlace) {
  holdJob(false);
  start();
  struct Case {
    const char* city;
    glm::vec3 offset;
  };
  // The offsets move the truck away from the spawn point but keep the named city the nearest, so
  // the text must come from a distance search and not from standing in the city.
  for (const Case& c : {Case{"Berlin", {0, 0, 0}}, Case{"Munich", {300, 0, -200}},
                        Case{"Venice", {-150, 0, 100}}}) {
    SCOPED_TRACE(c.city);
    strand(spawnOf(c.city, "TrailerSpawn") + c.offset);
    click("UI/DashBoard/Tow Button");
    ASSERT_TRUE(shown(kWindow));
    EXPECT_EQ(lh::Time::timeScale(), 0.0f);
    // The physics step goes to zero along with the time scale, and closing must bring both back,
    // the step to the value in the vehicle settings.
    EXPECT_EQ(lh::Time::fixedDeltaTime(), 0.0f);
    EXPECT_EQ(text(std::string(kWindow) + "/Text"),
              std::string("Road assistance will take your vehicle to ") + c.city + " for " +
                  state::KoraTools::MoneyStr(500));
    EXPECT_EQ(text(std::string(kWindow) + "/Yes/Text"), "Pay " + state::KoraTools::MoneyStr(500));
    EXPECT_FALSE(shown(std::string(kWindow) + "/Video")) << "no video until videos exist";
    click(std::string(kWindow) + "/Close");
    EXPECT_FALSE(shown(kWindow));
    EXPECT_EQ(lh::Time::timeScale(), 1.0f);
    EXPECT_EQ(lh::Time::fixedDeltaTime(), lh::VehicleSettings::current().fixedTimeStep);
  }
}

TEST_F(Rescue, ALoneTruckGoesToTheNearestCitysSpawnPointAndStandsThereOnItsWheels) {
  holdJob(false);
  start();
  struct Case {
    const char* city;
    glm::vec3 offset;
  };
  for (const Case& c : {Case{"Leipzig", {120, 0, 80}}, Case{"Vienna", {-400, 0, 0}},
                        Case{"Frankfurt", {0, 0, 250}}}) {
    SCOPED_TRACE(c.city);
    // Money is set again for each case, so each single rescue has to end at 10000 - 500 = 9500.
    state::Prefs::Money(10000);
    strand(spawnOf(c.city, "TrailerSpawn") + c.offset);
    menu().ShowUI();
    // press plays no frame, so the position checked next is the one the rescue set, before gravity
    // and suspension move the truck.
    press(std::string(kWindow) + "/Yes");
    // The truck is stranded relative to "TrailerSpawn" but must arrive at "TruckSpawn", the city's
    // other spot.
    const glm::vec3 spot = spawnOf(c.city, "TruckSpawn");
    EXPECT_LT(glm::distance(truck().transform().position(), spot), 0.01f);
    EXPECT_FALSE(shown(kWindow));
    EXPECT_EQ(lh::Time::timeScale(), 1.0f);
    // The truck gets 120 frames to drop onto its wheels. After that it may be up to 1 m from the
    // spot, but no more than 5 cm below the road.
    frames(120);
    const glm::vec3 settled = truck().transform().position();
    EXPECT_LT(glm::distance(settled, spot), 1.0f) << "it stays where it was put";
    EXPECT_GT(settled.y, roadBelow(spot) - 0.05f) << "not under the road";
    // The dot product of the truck's up axis with the world's is the cosine of its tilt; 0.99
    // allows about 8 degrees.
    EXPECT_GT(glm::dot(truck().transform().rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)),
              0.99f)
        << "upright";
    EXPECT_EQ(state::Prefs::Money(), 9500);
  }
  EXPECT_EQ(state::Prefs::Job::JobID(), 7) << "the job waits at its pickup";
  EXPECT_NE(trailer(), nullptr);
}

// Every road piece of the route, driven along its points (Berlin to Leipzig) and against them
// (Leipzig to Berlin).
class RescueOnTheRoute : public Rescue, public ::testing::WithParamInterface<bool> {};

TEST_P(RescueOnTheRoute, TheRigGoesOntoTheNearestRoutePointFacingAlongTheRouteHitched) {
  const bool backward = GetParam();
  holdJob(true);
  // The cities are swapped before start(), so the route is already the reverse one when the scene
  // comes up.
  if (backward) {
    state::Prefs::Job::From("Leipzig");
    state::Prefs::Job::To("Berlin");
  }
  start();
  frames(60);
  ASSERT_NE(find("NavigationPath"), nullptr);
  std::vector<std::string> pieces;
  for (const auto& piece : find("NavigationPath")->children()) {
    const std::string name = piece->name();
    const bool road = name.find('-') == std::string::npos;  // not a link to a city's streets
    if (road && name.find(backward ? "Backward" : "Forward") != std::string::npos)
      pieces.push_back(name);
  }
  // An empty list would let the loop below pass without a single rescue.
  ASSERT_FALSE(pieces.empty());
  for (const std::string& piece : pieces) {
    SCOPED_TRACE(piece);
    const RoutePoint route = routePoint(piece);
    // The cross product with up points sideways from the road: for a route along +z it is +x. The
    // rig is stranded 22 m to that side and 3 m below the point, so the middle point stays the
    // nearest one.
    const glm::vec3 beside = glm::cross(glm::vec3(0, 1, 0), route.driven);
    strand(route.point + beside * 22.0f + glm::vec3(0, -3, 0));
    click("UI/DashBoard/Tow Button");
    // With the trailer hitched the text names the road instead of a city, because the rig goes to
    // the route.
    EXPECT_EQ(text(std::string(kWindow) + "/Text"),
              "Road assistance will take your vehicle to the road for " +
                  state::KoraTools::MoneyStr(500));
    press(std::string(kWindow) + "/Yes");
    const glm::vec3 put = truck().transform().position();
    // Only x and z are compared, since the height at which the rig is put down may differ from the
    // route point's.
    EXPECT_LT(glm::distance(glm::vec2(put.x, put.z), glm::vec2(route.point.x, route.point.z)),
              0.01f)
        << "on the nearest point";
    // 0.95 is the cosine of about 18 degrees, which leaves room for a curve but fails a rig turned
    // the wrong way.
    EXPECT_GT(glm::dot(forwardOf(truck()), route.driven), 0.95f) << "facing the way it is driven";
    EXPECT_LT(kingPinGap(), 0.01f);
    frames(180);
    // The tolerance grows from 1 cm to 15 cm because the coupled bodies have now been moving under
    // physics for 180 frames.
    EXPECT_LT(kingPinGap(), 0.15f) << "still hitched";
    EXPECT_GT(truck().transform().position().y, roadBelow(route.point) - 0.05f);
    EXPECT_GT(trailer()->transform().position().y,
              roadBelow(trailer()->transform().position()) - 0.05f);
    EXPECT_GT(glm::dot(forwardOf(*trailer()), route.driven), 0.95f) << "in line behind";
    EXPECT_LT(glm::length(truck().getComponent<lh::Rigidbody>()->velocity()), 1.0f)
        << "the rig stands";
    EXPECT_TRUE(trailer()->getComponent<lh::VehicleTrailer>()->isTrailerConnected);
  }
  EXPECT_TRUE(state::Prefs::IsTrailerContacted());
  EXPECT_EQ(state::Prefs::Job::JobID(), 7) << "the job goes on";
}

// Bool() runs the test with false and then true; the lambda turns these into "Along" and "Against"
// in the test names.
INSTANTIATE_TEST_SUITE_P(BothWays, RescueOnTheRoute, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "Against" : "Along"; });

TEST_F(Rescue, TheFeeIsChargedOnlyWhenPaidAndTooLittleMoneyStillBringsTheTruckBack) {
  holdJob(false);
  start();
  struct Case {
    const char* how;
    float before, after;
  };
  // Paying with 200 leaves -300, so a lack of money does not block the rescue. The video and speed
  // cases bring the truck back and leave the money alone.
  for (const Case& c : {Case{"pay", 10000, 9500}, Case{"pay", 200, -300}, Case{"video", 200, 200},
                        Case{"speed", 200, 200}}) {
    SCOPED_TRACE(std::string(c.how) + " with " + std::to_string(c.before));
    state::Prefs::Money(c.before);
    state::Prefs::MoneySpent(1000);
    strand(spawnOf("Prague", "TrailerSpawn") + glm::vec3(90, 0, 90));
    const std::string how = c.how;
    if (how == "pay") {
      menu().ShowUI();
      press(std::string(kWindow) + "/Yes");
    } else if (how == "video") {
      menu().ShowUI();
      menu().Rescue(true);  // what the video's reward does
    } else {
      truck::ControlsLinks::current().freeRescue();  // the dashboard's speed check, no dialog
    }
    EXPECT_LT(glm::distance(truck().transform().position(), spawnOf("Prague", "TruckSpawn")),
              0.01f);
    EXPECT_EQ(state::Prefs::Money(), c.after);
    // The amount spent rises by exactly what was taken: 1000 + 200 - (-300) = 1500 for the second
    // case, and still 1000 for the free ones.
    EXPECT_EQ(state::Prefs::MoneySpent(), 1000 + c.before - c.after);
    EXPECT_EQ(lh::Time::timeScale(), 1.0f);
    EXPECT_FALSE(shown(kWindow));
    // No frame has passed since the rescue, so the saved position must equal the truck's exactly.
    EXPECT_EQ(state::Prefs::LastPosition(), truck().transform().position()) << "saved at once";
  }
}

TEST_F(Rescue, TheVideoIsOfferedOnceRewardedVideosExist) {
  holdJob(false);
  start();
  std::vector<std::string> asked;
  // Setting this link is what makes the Video button appear, so it comes before ShowUI. The lambda
  // refers to a local vector, and TearDown's reset drops it.
  RescueTruckLinks::current().showRewardedVideo = [&](const std::string& kind) {
    asked.push_back(kind);
  };
  menu().ShowUI();
  ASSERT_TRUE(shown(std::string(kWindow) + "/Video"));
  EXPECT_NE(text(std::string(kWindow) + "/Text").find("<color=#008000ff>free</color> assistance"),
            std::string::npos);
  EXPECT_EQ(text(std::string(kWindow) + "/Video/Text"), "Watch Video");
  click(std::string(kWindow) + "/Video");
  // Comparing the whole list checks both the kind and that one click asks once.
  EXPECT_EQ(asked, std::vector<std::string>{"Rescue"});
}

}  // namespace

}  // namespace lh::jobs
