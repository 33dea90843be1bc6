// The orbit view: touch orbit and pinch on the orbit area, speeds scaled by the resolution, the
// trailer pull-back by the camera-to-trailer angle, the pitch limit rising with the distance,
// the heading damping and the menu's freeze.
#include "CameraRig.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace lh::truck {

namespace camrig {
namespace {

// Drives the orbit view through simulated touches, mouse input and truck movement, then compares
// its angles and distances with hand-worked values. Input is injected at the start of a frame and
// the view takes it up when that frame runs. The wanted values (m_orbitX, m_orbitY, distance) can
// be checked after one frame, while the camera itself eases towards them and needs many.
// Preferences, the trailer and the development flag have to be set after SetUp, which resets them,
// and before start() hands the camera over.
class OrbitView : public DrivingScene {
 protected:
  void start() {
    addDashboard();
    addTruck();
    addCamera();
    controller->enabled(true);  // the driving scene hands the camera over
    // A failed assertion here leaves start() but not the test that called it.
    ASSERT_EQ(controller->viewIndex(), 1) << "the saved Camera defaults to the orbit view";
  }
  // Finger ids follow the order of the list, from 0. The touch gets a frame of its own, so that a
  // later move has an earlier position to be measured from.
  void fingersDown(std::initializer_list<glm::vec2> at) {
    run(1, [&](int) {
      int id = 0;
      for (glm::vec2 p : at) Input::touchDown(id++, p);
    });
  }
};

TEST_F(OrbitView, PinchChangesTheDistanceByATenthOfTheFingersChangeWithinItsLimits) {
  struct Case {
    float start;
    float closer;  // pixels the fingers come together (negative: spread)
    float expected;
  };
  // The fingers start 400 pixels apart. Coming 100 closer adds 10, so 10 becomes 20, while 45
  // would reach 55 and is held at 50. Spreading by 100 would take 10 down to 0 and is held at 5;
  // spreading by 60 takes 30 to 24.
  for (const Case c :
       {Case{10, 100, 20}, Case{45, 100, 50}, Case{10, -100, 5}, Case{30, -60, 24}}) {
    SCOPED_TRACE(c.start);
    TearDown();
    SetUp();
    start();
    orbitArea->pressing = true;
    fingersDown({{700, 500}, {1100, 500}});
    // Set after the touch-down frame, so that just the move frame acts on the starting value.
    orbit().distance = c.start;
    run(1, [&](int) {
      Input::touchMove(0, {700 + c.closer / 2, 500});
      Input::touchMove(1, {1100 - c.closer / 2, 500});
    });
    EXPECT_NEAR(orbit().distance, c.expected, 1e-4f);
    EXPECT_FLOAT_EQ(orbit().m_orbitX, 0) << "a pinch does not orbit";
  }
}

TEST_F(OrbitView, OrbitSpeedScalesWithTheResolution) {
  for (const float resolution : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(resolution);
    TearDown();
    SetUp();
    // SetUp opens a new in-memory store, so the resolution has to be written after it, and before
    // the view starts.
    state::Prefs::Resolution(resolution);
    start();
    orbitArea->pressing = true;
    fingersDown({{900, 500}});
    run(1, [](int) { Input::touchMove(0, {1000, 480}); });
    // At resolution 1 a drag of 100 pixels gives 100 x 5 x 0.065 = 32.5 degrees, and at 2 it gives
    // 65. The finger also goes from 500 to 480, which raises the pitch from 15 to 18.25.
    EXPECT_NEAR(orbit().m_orbitX, 100 * 5 * resolution * 0.065f, 1e-4f);
    EXPECT_NEAR(orbit().m_orbitY, 15 + 20 * 2.5f * resolution * 0.065f, 1e-4f);
  }
}

TEST_F(OrbitView, DraggingOutsideTheOrbitAreaDoesNotTurnTheCamera) {
  start();
  run(300);  // settled behind the truck
  const glm::quat before = cameraTransform().rotation();
  fingersDown({{900, 500}});
  run(10, [](int i) { Input::touchMove(0, {900 + 30 * float(i + 1), 400}); });
  EXPECT_FLOAT_EQ(orbit().m_orbitX, 0);
  EXPECT_FLOAT_EQ(orbit().m_orbitY, 15);
  EXPECT_LT(math::angle(before, cameraTransform().rotation()), 0.01f);
}

// A quick swipe turns the view half round in a third of a second: the camera keeps looking at
// the truck all the way instead of trailing its own place and losing the truck off the screen.
TEST_F(OrbitView, AQuickSwipeKeepsTheTruckInTheMiddleOfTheView) {
  start();
  run(300);  // settled behind the truck
  orbitArea->pressing = true;
  fingersDown({{300, 500}});
  float widest = 0;
  // The swipe covers 20 x 30 = 600 pixels, asking for 195 degrees. The angle is measured before
  // each frame runs, so it judges the camera as the previous frame left it.
  run(20, [&](int i) {
    Input::touchMove(0, {300 + 30 * float(i + 1), 500});
    const glm::vec3 toTruck = truck->transform().position() - cameraTransform().position();
    const glm::vec3 ahead = cameraTransform().rotation() * glm::vec3(0, 0, 1);
    widest = std::max(widest, glm::degrees(std::acos(glm::dot(glm::normalize(toTruck), ahead))));
  });
  EXPECT_GT(orbit().x, 120) << "the view turned well round";
  EXPECT_LT(widest, 15) << "the truck stays near the middle of the picture";
}

TEST_F(OrbitView, WithTwoFingersTheOneThatMovedOrbits) {
  start();
  orbitArea->pressing = true;
  fingersDown({{300, 300}, {900, 500}});
  run(1, [](int) { Input::touchMove(1, {940, 500}); });
  EXPECT_NEAR(orbit().m_orbitX, 40 * 5 * 0.065f, 1e-4f)
      << "the second finger, at the full resolution of a store where none was chosen";
  // The moves add up: 40 pixels right gave 13 degrees, and 20 left by the other finger brings it
  // back to 6.5.
  run(1, [](int) { Input::touchMove(0, {280, 300}); });
  EXPECT_NEAR(orbit().m_orbitX, 20 * 5 * 0.065f, 1e-4f) << "then the first";
  EXPECT_FLOAT_EQ(orbit().distance, 10);
}

TEST_F(OrbitView, ATrailerPullsTheCameraBackByTheAngleBetweenThem) {
  struct Case {
    float trailerYaw;
    float extra;
  };
  // 0.8 x MinDistance in line, nothing from about 51.4 degrees off the trailer's axis on.
  for (const Case c : {Case{0, 16}, Case{10, 16}, Case{30, 20 - 20 * (30 / 180.0f * 350) / 100},
                       Case{330, 20 - 20 * (30 / 180.0f * 350) / 100}, Case{90, 0}, Case{180, 0}}) {
    SCOPED_TRACE(c.trailerYaw);
    TearDown();
    SetUp();
    state::Prefs::IsTrailerContacted(true);
    addTrailer(20, c.trailerYaw);
    start();
    // Ten seconds, long enough for the damped distance and position to settle within a thousandth.
    run(600);
    EXPECT_TRUE(orbit().isTrailerAttached);
    EXPECT_NEAR(orbit()._distance, c.extra, 1e-3f);
    EXPECT_NEAR(orbit().m_orbitDistance, 10 + c.extra, 1e-3f);
    const glm::vec3 expected = truck->transform().position() +
                               orbit().CurrentRotation * glm::vec3(0, 1.2f, -(10 + c.extra));
    EXPECT_LT(glm::distance(cameraTransform().position(), expected), 1e-3f);
  }
}

TEST_F(OrbitView, ATrailerCountsOnlyWhileItIsCoupled) {
  addTrailer(20);
  start();
  EXPECT_FALSE(orbit().isTrailerAttached);
  EXPECT_FLOAT_EQ(orbit().m_orbitDistance, 10);
  state::Prefs::IsTrailerContacted(true);
  // The view is told to look at the preference again. The extra distance is right at once, 0.8 x
  // 20 = 16, whereas m_orbitDistance eases and is checked after 600 frames.
  orbit().SetTrailer();  // after hitching
  EXPECT_TRUE(orbit().isTrailerAttached);
  EXPECT_FLOAT_EQ(orbit().trailerMinDistance, 20);
  EXPECT_FLOAT_EQ(orbit()._distance, 16);
  state::Prefs::IsTrailerContacted(false);
  orbit().SetTrailer();  // after delivery
  EXPECT_FALSE(orbit().isTrailerAttached);
  EXPECT_FLOAT_EQ(orbit()._distance, 0);
  run(600);
  EXPECT_NEAR(orbit().m_orbitDistance, 10, 1e-3f);
}

TEST_F(OrbitView, TheLowestPitchRisesWithTheDistance) {
  struct Case {
    float distance;
    float lowest;
  };
  // The limit is 0.45 x distance - 20: at 10 that is 4.5 - 20 = -15.5. The wish for -20 is below
  // it in each case, so m_orbitY is raised to the limit and y eases after it.
  for (const Case c : {Case{50, 2.5f}, Case{10, -15.5f}, Case{5, -17.75f}}) {
    SCOPED_TRACE(c.distance);
    TearDown();
    SetUp();
    start();
    orbit().distance = c.distance;
    orbit().m_orbitY = -20;  // the player asks for the lowest view
    run(120);
    EXPECT_NEAR(orbit().minVerticalAngle, c.lowest, 1e-3f);
    EXPECT_NEAR(orbit().m_orbitY, c.lowest, 1e-3f);
    EXPECT_NEAR(orbit().y, c.lowest, 1e-2f);
  }
}

TEST_F(OrbitView, TheViewFollowsTheTrucksHeadingTheShortWayRound) {
  start();
  truck->transform().setEulerAngles({0, 350, 0});
  run(1);
  // A heading of 350 is -10 from 0, and one frame at rate 4 covers -10 x 4 / 60, about -0.67
  // degrees.
  EXPECT_NEAR(orbit().wantedYawRotationAngle, -10 * 4 * float(kFrame), 1e-3f)
      << "left, not 350 to the right";
  run(300);
  // Compared as an angle difference, because turning left settles near -10, which is the same
  // heading as 350.
  EXPECT_NEAR(math::deltaAngle(orbit().wantedYawRotationAngle, 350), 0, 0.01f);
  EXPECT_NEAR(math::deltaAngle(cameraTransform().eulerAngles().y, 350), 0, 0.05f);
  EXPECT_NEAR(cameraTransform().eulerAngles().x, 15, 0.05f);
}

TEST_F(OrbitView, OrbitOffFreezesTheView) {
  start();
  run(60);
  orbit().orbit = false;  // the in-game menu is open
  const glm::vec3 at = cameraTransform().position();
  // The truck moves 50 units away and a finger drags as well; a frozen view must ignore both.
  truck->transform().setPosition({30, 0, 40});
  orbitArea->pressing = true;
  fingersDown({{900, 500}});
  run(30, [](int i) { Input::touchMove(0, {900 + 10 * float(i + 1), 500}); });
  EXPECT_EQ(cameraTransform().position(), at);
  EXPECT_FLOAT_EQ(orbit().m_orbitX, 0);
}

TEST_F(OrbitView, TheMouseOrbitsAndZoomsInADevelopmentRun) {
  developmentEnvironment() = true;
  start();
  orbitArea->pressing = true;
  run(1, [](int) {
    Input::mouseButtonChange(0, true);
    Input::mouseMove({10, -4});
    Input::scroll(0.5f);
  });
  // Mouse movement goes in without the 0.065 that touches get: 10 x 5 = 50 degrees, and moving by
  // -4 raises the pitch from 15 to 25.
  EXPECT_NEAR(orbit().m_orbitX, 10 * 5, 1e-4f);
  EXPECT_NEAR(orbit().m_orbitY, 15 + 4 * 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(orbit().distance, 5) << "10 - 0.5 x 10";
}

TEST_F(OrbitView, TheMouseWheelZoomsWithoutHoldingAnything) {
  start();
  ASSERT_FALSE(orbitArea->pressing);
  orbit().distance = 20;
  run(1, [](int) { Input::scroll(1.0f); });
  EXPECT_FLOAT_EQ(orbit().distance, 10) << "20 - 1 x 10";
  // Ten notches the other way would ask for 10 + 100 = 110, which is held at maxDistance.
  run(1, [](int) { Input::scroll(-10.0f); });
  EXPECT_FLOAT_EQ(orbit().distance, orbit().maxDistance) << "within its limits";
}

TEST_F(OrbitView, TurnedAsideTheViewSwingsBackBehindTheTruckOnlyWhileDriving) {
  struct Case {
    const char* name;
    float speed;
    int direction;  // 1 forward, -1 reverse
    bool holding;
    float turnedTo;
    float after;  // m_orbitX after eight seconds, within a degree (in whole turns)
  };
  // The pace needed depends on the direction: 5 is enough to swing the view round in reverse but
  // leaves it alone going forward. Holding the orbit area keeps the player's angle even at 40.
  for (const Case& c : {Case{"driving", 40, 1, false, 90, 0}, Case{"parked", 0, 1, false, 90, 90},
                        Case{"holding the view", 40, 1, true, 90, 90},
                        Case{"turned round twice", 40, 1, false, 720 + 30, 0},
                        Case{"backing up looks back past the cab", 5, -1, false, 0, 180},
                        Case{"backing up from the left", 5, -1, false, -120, 180},
                        Case{"creeping forward at backing pace", 5, 1, false, 90, 90}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    start();
    truck->getComponent<VehicleController>()->speed = c.speed;
    truck->getComponent<VehicleController>()->direction = c.direction;
    orbitArea->pressing = c.holding;
    orbit().m_orbitX = c.turnedTo;
    run(480);
    // Wraps the difference into -180 to 180 so that whole turns do not count: settling at 720 for
    // a wanted 0 gives 900, then 180, then 0.
    EXPECT_NEAR(math::repeat(orbit().m_orbitX - c.after + 180, 360) - 180, 0, 1.0f);
  }
}

}  // namespace
}  // namespace camrig

}  // namespace lh::truck
