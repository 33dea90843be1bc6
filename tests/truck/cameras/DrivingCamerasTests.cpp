// The views as the driving scene gets them: installed in order, the saved choice restored when
// the controller starts, the camera button stepping through them and saving the choice, and
// the orbit view reachable from other parts.
#include "CameraRig.h"
#include "drive/InitLinks.h"
#include "platform/core/Screen.h"

namespace lh::truck {

namespace camrig {
namespace {

class DrivingCameras : public DrivingScene {};

TEST_F(DrivingCameras, TheControllerGetsTheThreeViewsInOrder) {
  addTruck();
  addCamera();
  ASSERT_EQ(controller->viewCount(), 3);
  EXPECT_NE(controller->viewAs<CameraAttachTo>(0), nullptr);
  EXPECT_NE(controller->viewAs<CameraMouseOrbit>(1), nullptr);
  EXPECT_NE(controller->viewAs<CameraLookAt>(2), nullptr);
  EXPECT_EQ(orbitView(scene()), controller->viewAs<CameraMouseOrbit>(1));
  EXPECT_EQ(orbitView(), orbitView(scene()));
}

TEST_F(DrivingCameras, TheSavedViewIsTheOneActivatedWhenTheCameraIsHandedOver) {
  for (const int saved : {0, 1, 2}) {
    SCOPED_TRACE(saved);
    TearDown();
    SetUp();
    addDashboard();
    addTruck();
    addCamera();
    state::Prefs::Camera(saved);
    restoreSavedCameraView(*controller);
    EXPECT_TRUE(truck->find("Chassis/Head/Interior")->activeSelf() == false)
        << "nothing before the hand-over";
    controller->enabled(true);
    EXPECT_EQ(controller->viewIndex(), saved);
    EXPECT_EQ(truck->find("Chassis/Head/Interior")->activeSelf(), saved == 0);
  }
}

TEST_F(DrivingCameras, TheCameraButtonStepsThroughTheViewsAndSavesTheChoice) {
  addDashboard();
  addTruck();
  addCamera();
  controller->enabled(true);
  std::vector<int> seen;
  for (int press = 0; press < 4; ++press) {
    seen.push_back(stepDrivingCameraView(*controller));
    EXPECT_EQ(state::Prefs::Camera(), seen.back());
    run(2);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 0, 1, 2}));
}

TEST_F(DrivingCameras, EveryViewFollowsTheTruckOnTheRealResource) {
  addDashboard();
  addTruck();
  addCamera();
  controller->enabled(true);
  for (int view : {1, 0, 2}) {
    SCOPED_TRACE(view);
    controller->switchToView(view);
    run(120, [&](int i) { truck->transform().setPosition({0, 0, 0.2f * float(i)}); });
    const float d = glm::distance(cameraTransform().position(), truck->transform().position());
    EXPECT_LT(d, 160.0f);
    if (view != 0) {
      // On the picture, not just ahead: the point the views follow (the truck's body, above its
      // origin on the ground) is inside the screen and in front of the camera.
      const glm::vec3 followed = truck->transform().position() + controller->targetOffset;
      const glm::vec3 onScreen = camera->worldToScreenPoint(followed);
      EXPECT_GT(onScreen.z, 0.0f) << "the truck is in view";
      EXPECT_GE(onScreen.x, 0.0f);
      EXPECT_LE(onScreen.x, float(Screen::width()));
      EXPECT_GE(onScreen.y, 0.0f);
      EXPECT_LE(onScreen.y, float(Screen::height()));
    }
  }
}

TEST_F(DrivingCameras, TheDrivingSceneReachesTheOrbitViewThroughItsLinks) {
  addTruck();
  state::Prefs::IsTrailerContacted(true);
  addTrailer(25);
  addCamera();
  controller->enabled(true);
  const drive::InitLinks& links = drive::InitLinks::current();
  ASSERT_TRUE(links.orbitFollowDistance.isSet() && links.setTrailer.isSet() &&
              links.scaleOrbitSpeeds.isSet());
  EXPECT_FLOAT_EQ(links.orbitFollowDistance(), 10 + 20)
      << "the introduction keeps the trailer distance";
  links.scaleOrbitSpeeds(2);
  EXPECT_FLOAT_EQ(orbit()._horizontalSpeed, 10);
  EXPECT_FLOAT_EQ(orbit()._verticalSpeed, 5);
  state::Prefs::IsTrailerContacted(false);
  links.setTrailer(trailer);
  EXPECT_FALSE(orbit().isTrailerAttached);
  EXPECT_FLOAT_EQ(links.orbitFollowDistance(), 10);
}

}  // namespace
}  // namespace camrig

}  // namespace lh::truck
