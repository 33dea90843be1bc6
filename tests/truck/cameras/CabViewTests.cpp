// The cab view on the real truck resource: what its activation switches on and its deactivation
// back off (camera layers, interior, cab suspension, sounds, dashboard, flags, sun shadows, wheel
// models, projector and trailer layers), the look-around limits and the right mirror.
#include <vector>

#include "CameraRig.h"

namespace lh::truck {

namespace camrig {
namespace {

// Packs two joint drives into one comparable string: yz spring/damper, then x spring/damper, cut
// to whole numbers. Springs 1000 and 120 with dampers 100 and 200 give
// "1000/100,120/200,unlimited"; one finite maximum force is enough to turn the ending into
// "capped".
std::string drives(const JointDrive& yz, const JointDrive& x) {
  return std::to_string(int(yz.spring)) + "/" + std::to_string(int(yz.damper)) + "," +
         std::to_string(int(x.spring)) + "/" + std::to_string(int(x.damper)) +
         (std::isinf(yz.maxForce) && std::isinf(x.maxForce) ? ",unlimited" : ",capped");
}

// Builds on the shared driving scene and records what the camera view asks of the cab suspension,
// so a case can check both the scene's state and how often the suspension was set.
class CabView : public DrivingScene {
 protected:
  void SetUp() override {
    DrivingScene::SetUp();
    // The link is replaced by a recorder, so a suspension change shows up as a log entry. This
    // happens before start(), whose activation already makes the first call.
    CabViewLinks::current().cabSuspension = [this](GameObject& head, const JointDrive& yz,
                                                   const JointDrive& x) {
      log.push_back(head.name() + ":" + drives(yz, x));
    };
  }
  // Builds the full scene and enters the given view through the saved preference: 0 is the cab, 1
  // the orbit view. The preference must be written before it is restored, and the controller is
  // enabled last, when dashboard, trailer and camera are all in place.
  void start(int view = 0) {
    addDashboard();
    state::Prefs::IsTrailerContacted(true);
    addTrailer(20);
    addCamera(true);
    ASSERT_NE(truck, nullptr);
    state::Prefs::Camera(view);
    restoreSavedCameraView(*controller);
    controller->enabled(true);
  }
  // The path must exist on the current truck, because the result of the search is dereferenced
  // unchecked. It reads the truck member, so it follows a case that swaps trucks.
  GameObject& part(const char* path) { return *truck->find(path); }
  float volume(const char* path) { return part(path).getComponent<AudioSource>()->volume; }
  // Reads the object's own flag, so an inactive parent does not make it count as hidden.
  bool shown(const char* path) { return scene().find(path)->activeSelf(); }

  std::vector<std::string> log;
};

TEST_F(CabView, ActivationSwitchesEverythingToTheCab) {
  start(0);
  ASSERT_EQ(controller->viewIndex(), 0);
  const int vehicle = vehicleLayer();
  // Only the vehicle layer's bit is cleared from the mask; every other layer must still be drawn.
  EXPECT_EQ(camera->cullingMask, kAllLayers & ~(1u << vehicle)) << "the outer body is not drawn";
  EXPECT_TRUE(part("Chassis/Head/Interior").activeSelf());
  EXPECT_EQ(part("All Audio Sources").transform().localPosition(), glm::vec3(0, 30, 0));
  EXPECT_FLOAT_EQ(volume("Sounds/AirBrake"), 0.1f);
  EXPECT_FLOAT_EQ(volume("Sounds/BrakeOff"), 0.1f);
  EXPECT_FLOAT_EQ(volume("Sounds/Retarder"), 0.1f);
  EXPECT_FALSE(shown("UI/DashBoard/RPM"));
  EXPECT_FALSE(shown("UI/NavMask"));
  EXPECT_FALSE(shown("UI/DashBoard/Nav"));
  EXPECT_TRUE(shown("UI/DashBoard/InCam"));
  EXPECT_FALSE(weather->mute) << "the wiper motor is heard inside";
  EXPECT_TRUE(truck->getComponent<VehicleController>()->isInterior);
  EXPECT_EQ(sun->shadows, ShadowMode::Off);
  EXPECT_FALSE(part("Wheel Models").activeSelf());
  EXPECT_EQ(part("Chassis/Lights/HeadLight/Projector").layer(), layers::Default);
  EXPECT_EQ(trailer->find("Chassis/Body/Hidden")->layer(), layers::Default) << "hidden parts too";
  EXPECT_EQ(trailer->find("Wheel Models/Axle")->layer(), layers::Default);
  EXPECT_TRUE(trailer->find("Chassis/Shadow")->activeSelf());
  EXPECT_EQ(cab().attachTarget.get(), truck->find("CameraPos/1"));
  EXPECT_EQ(cab().mirror.get(), truck->find("Chassis/Head/Interior/Mirror/Sag"));
  // A single entry also proves that one activation sets the suspension once, not twice.
  EXPECT_EQ(log, (std::vector<std::string>{"Head:1000/100,120/200,unlimited"}));
  EXPECT_TRUE(dashboardInputs->isInside);
  EXPECT_EQ(dashboardInputs->RPMNeedle.get(), truck->find("Chassis/Head/Interior/Canvas/RpmNeedle"))
      << "the cab's own needles";
  EXPECT_EQ(dashboardInputs->KmhNeedle.get(),
            truck->find("Chassis/Head/Interior/Canvas/KmhNeedle"));
  EXPECT_TRUE(init->progress.isInside);
  EXPECT_TRUE(init->lighting.isInterior);
}

// Runs once for each saved shadow setting, since the sun's mode outside comes from that
// preference: "On" must give hard shadows and "Off" must leave them off.
TEST_F(CabView, SwitchingToTheOrbitViewRestoresTheOutsideSettings) {
  for (const char* shadows : {"On", "Off"}) {
    SCOPED_TRACE(shadows);
    // gtest sets the fixture up once per test, so each pass rebuilds it by hand. The first
    // TearDown ends gtest's own set-up, and gtest's final TearDown ends the last pass.
    TearDown();
    SetUp();
    state::Prefs::Shadows(shadows);
    start(0);
    // Drops the entry made on entering the cab, so the log below holds only what leaving it does.
    log.clear();
    stepDrivingCameraView(*controller);
    ASSERT_EQ(controller->viewIndex(), 1);
    EXPECT_EQ(state::Prefs::Camera(), 1);
    EXPECT_EQ(camera->cullingMask, kAllLayers);
    EXPECT_FALSE(part("Chassis/Head/Interior").activeSelf());
    EXPECT_EQ(part("All Audio Sources").transform().localPosition(), glm::vec3(0));
    EXPECT_FLOAT_EQ(volume("Sounds/AirBrake"), 0.9f);
    EXPECT_FLOAT_EQ(volume("Sounds/BrakeOff"), 0.9f);
    EXPECT_FLOAT_EQ(volume("Sounds/Retarder"), 0.5f);
    EXPECT_TRUE(shown("UI/DashBoard/RPM")) << "the outside revolution needle is back";
    EXPECT_TRUE(shown("UI/NavMask"));
    EXPECT_TRUE(shown("UI/DashBoard/Nav"));
    EXPECT_FALSE(shown("UI/DashBoard/InCam"));
    EXPECT_TRUE(weather->mute);
    EXPECT_FALSE(truck->getComponent<VehicleController>()->isInterior);
    // The conversion to std::string makes this compare the text; two plain character pointers
    // would be compared by address.
    EXPECT_EQ(sun->shadows, std::string(shadows) == "On" ? ShadowMode::Hard : ShadowMode::Off);
    EXPECT_TRUE(part("Wheel Models").activeSelf());
    const int vehicle = vehicleLayer();
    EXPECT_EQ(part("Chassis/Lights/HeadLight/Projector").layer(), vehicle);
    EXPECT_EQ(trailer->find("Chassis/Body/Hidden")->layer(), vehicle);
    EXPECT_EQ(trailer->find("Wheel Models/Axle")->layer(), vehicle);
    EXPECT_TRUE(trailer->find("Chassis/Shadow")->activeSelf());
    // Compared with the cab's entry, the yz spring drops from 1000 to 400 and the x damper from
    // 200 to 20, while the other two values stay.
    EXPECT_EQ(log, (std::vector<std::string>{"Head:400/100,120/20,unlimited"}));
    EXPECT_FALSE(dashboardInputs->isInside);
    EXPECT_EQ(dashboardInputs->RPMNeedle.get(),
              scene().find("UI/DashBoard/RPM/Stretch/Centre/RpmNeedle"))
        << "the dashboard's own revolution needle comes back";
    EXPECT_EQ(dashboardInputs->KmhNeedle.get(), scene().find("UI/DashBoard/RPM/Speedo/KmhNeedle"))
        << "and its speed needle";
    EXPECT_FALSE(init->progress.isInside);
    EXPECT_FALSE(init->lighting.isInterior);
  }
}

// Goes through the cab twice, because needles handed back wrongly on leaving might only show on a
// later visit.
TEST_F(CabView, TheDashboardNeedlesFollowTheTruckAfterEveryVisitToTheCab) {
  start(1);
  DashboardInputs& gauges = *dashboardInputs;
  VehicleController& vehicle = *truck->getComponent<VehicleController>();
  gauges.currentCarController = &vehicle;
  GameObject& rpm = *scene().find("UI/DashBoard/RPM/Stretch/Centre/RpmNeedle");
  GameObject& kmh = *scene().find("UI/DashBoard/RPM/Speedo/KmhNeedle");
  // Brings the angle into one turn from 0 to 360, so a needle stored at a negative angle compares
  // equal to the same direction written as a positive one.
  auto turnOf = [](GameObject& needle) {
    return math::repeat(needle.transform().localEulerAngles().z, 360);
  };
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    // Three steps lead from view 1 round to view 1 again, with the cab on the way.
    for (int step = 0; step < 3; ++step) stepDrivingCameraView(*controller);
    ASSERT_EQ(controller->viewIndex(), 1) << "through the cab and back out";
    const float speed = 20.0f * float(visit), revolutions = 900.0f * float(visit);
    // The values are written straight into the vehicle and read at once, with no frame run in
    // between that could change them.
    vehicle.speed = speed;
    vehicle.engineRPM = revolutions;
    gauges.GetValues();
    // Visit 1 has speed 20, so 136 - 32 = 104 degrees; visit 2 has speed 40, so 136 - 64 = 72. The
    // revolutions, 900 and 1800, give about 87.1 and 74.3.
    EXPECT_NEAR(turnOf(kmh), math::repeat(136.0f - speed * 1.6f, 360), 0.01f);
    EXPECT_NEAR(turnOf(rpm), math::repeat(100.0f - revolutions / 70.0f, 360), 0.01f);
  }
}

// Deactivating the camera object is not the same as leaving the view: the interior and volumes
// stay, and the suspension is not set again.
TEST_F(CabView, HidingTheCameraLeavesTheCabSettingsAlone) {
  start(0);
  log.clear();
  camera->gameObject().setActive(false);
  EXPECT_TRUE(part("Chassis/Head/Interior").activeSelf());
  EXPECT_FLOAT_EQ(volume("Sounds/AirBrake"), 0.1f);
  EXPECT_TRUE(log.empty());
}

// Skips start(), so the optional parts are absent, and resets the links, which removes the
// recorder too. Entering, running and leaving must all cope with that.
TEST_F(CabView, ASceneWithoutDashboardOrTrailerStillWorks) {
  addTruck();
  addCamera();
  CabViewLinks::reset();
  controller->switchToView(0);
  controller->enabled(true);
  EXPECT_TRUE(part("Chassis/Head/Interior").activeSelf());
  run(5);
  controller->nextView();
  EXPECT_FALSE(part("Chassis/Head/Interior").activeSelf());
}

TEST_F(CabView, AnotherTruckWhileInsideGetsTheCabSettingsAndItsOwnEye) {
  start(0);
  GameObject& old = *truck;
  GameObject& next = *resources::instantiate("Truck/Volvo");
  next.transform().setPosition({0, 0, 30});
  // The switch is made while the old truck still exists; it is destroyed only afterwards.
  controller->setTarget(&next);  // the garage's new truck
  destroy(old);
  // part() and volume() look in this member, so it must point at the new truck before the checks
  // below.
  truck = &next;
  EXPECT_EQ(cab().attachTarget.get(), next.find("CameraPos/1"));
  EXPECT_EQ(cab().mirror.get(), next.find("Chassis/Head/Interior/Mirror/Sag"));
  EXPECT_FLOAT_EQ(cab().mx,
                  next.find("Chassis/Head/Interior/Mirror/Sag")->transform().localPosition().x);
  EXPECT_TRUE(part("Chassis/Head/Interior").activeSelf());
  EXPECT_FALSE(part("Wheel Models").activeSelf());
  EXPECT_FLOAT_EQ(volume("Sounds/AirBrake"), 0.1f);
  run(2);
  EXPECT_LT(
      glm::distance(cameraTransform().position(), next.find("CameraPos/1")->transform().position()),
      1e-4f);
  log.clear();
  controller->setTarget(&next);  // the same truck again changes nothing
  EXPECT_TRUE(log.empty());
}

// From the cases, a drag of 20 across gives 6.5 degrees of yaw and 40 down gives 6.5 of pitch, so
// pitch moves half as fast. Yaw stops at -7 and 15, pitch at -2 and 10, as the drags of 1000 show.
TEST_F(CabView, TheEyeLooksAroundWithinItsLimits) {
  struct Case {
    glm::vec2 drag;
    float yaw, pitch;
  };
  // A finger moving down (negative y) turns the view down (positive pitch).
  for (const Case c : {Case{{20, 0}, 6.5f, 0}, Case{{1000, 0}, 15, 0}, Case{{-1000, 0}, -7, 0},
                       Case{{0, -1000}, 0, 10}, Case{{0, 1000}, 0, -2}, Case{{0, -40}, 0, 6.5f}}) {
    SCOPED_TRACE(testing::Message() << c.drag.x << "," << c.drag.y);
    TearDown();
    SetUp();
    start(0);
    orbitArea->pressing = true;
    // Touching down and moving take a frame each, so the drag has a starting point to be measured
    // from.
    run(1, [](int) { Input::touchDown(0, {900, 500}); });
    run(1, [&](int) { Input::touchMove(0, glm::vec2(900, 500) + c.drag); });
    EXPECT_NEAR(cab().m_orbitX, c.yaw, 1e-4f);
    EXPECT_NEAR(cab().m_orbitY, c.pitch, 1e-4f);
    const Transform& eye = truck->find("CameraPos/1")->transform();
    EXPECT_LT(glm::distance(cameraTransform().position(), eye.position()), 1e-4f);
    // The look-around angles are added to the eye's own Euler angles, so the view is relative to
    // the truck and not to the world.
    const glm::quat expected = math::fromEuler(eye.eulerAngles() + glm::vec3(c.pitch, c.yaw, 0));
    EXPECT_LT(math::angle(cameraTransform().rotation(), expected), 0.01f);
  }
}

// The orbit area is not marked as pressed here. The same drag inside it would reach both limits,
// 15 degrees of yaw and 10 of pitch.
TEST_F(CabView, LookingOutsideTheOrbitAreaDoesNothing) {
  start(0);
  run(1, [](int) { Input::touchDown(0, {900, 500}); });
  run(1, [](int) { Input::touchMove(0, {1200, 300}); });
  EXPECT_FLOAT_EQ(cab().m_orbitX, 0);
  EXPECT_FLOAT_EQ(cab().m_orbitY, 0);
}

TEST_F(CabView, TheRightMirrorSwingsOutOnlyWhileLookingRight) {
  start(0);
  GameObject& mirror = part("Chassis/Head/Interior/Mirror/Sag");
  const glm::vec3 rest = mirror.transform().localPosition();
  EXPECT_FLOAT_EQ(cab().mx, rest.x);
  orbitArea->pressing = true;
  run(1, [](int) { Input::touchDown(0, {900, 500}); });
  run(1, [](int) { Input::touchMove(0, {940, 500}); });  // 13 degrees right
  // The offset is the yaw divided by 26: 40 units of drag give 13 degrees, which moves the mirror
  // by 0.5 along x only.
  EXPECT_NEAR(mirror.transform().localPosition().x, rest.x + 13.0f / 26, 1e-5f);
  EXPECT_FLOAT_EQ(mirror.transform().localPosition().y, rest.y);
  EXPECT_FLOAT_EQ(mirror.transform().localPosition().z, rest.z);
  run(1, [](int) { Input::touchMove(0, {840, 500}); });  // back to the left
  // Moving 100 units back from 13 degrees passes zero and stops at the left limit, yet the mirror
  // keeps its last offset.
  EXPECT_LT(cab().m_orbitX, 0);
  EXPECT_NEAR(mirror.transform().localPosition().x, rest.x + 13.0f / 26, 1e-5f) << "it stays";
  // A second activation keeps the resting position of the first.
  controller->nextView();
  // The mirror is still 0.5 out at this point, so reading its position afresh would store a
  // shifted rest and let the offset grow with each visit.
  controller->switchToView(0);
  EXPECT_FLOAT_EQ(cab().mx, rest.x);
}

}  // namespace
}  // namespace camrig

}  // namespace lh::truck
