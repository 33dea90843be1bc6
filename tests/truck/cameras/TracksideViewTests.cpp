// The trackside view: its field of view while active, the zoom with the distance, following the
// truck from where the camera stood, and the jump ahead only once the truck is past 150 units.
#include "CameraRig.h"

namespace lh::truck {

namespace camrig {
namespace {

class TracksideView : public DrivingScene {
 protected:
  void start() {
    addTruck();
    addCamera();
    camera->fieldOfView = 60;
    state::Prefs::Camera(2);
    restoreSavedCameraView(*controller);
    cameraTransform().setPosition({12, 4, 30});
    controller->enabled(true);
  }
  float distanceToTruck() {
    return glm::distance(cameraTransform().position(), truck->transform().position());
  }
};

TEST_F(TracksideView, TheFieldOfViewFollowsTheDistanceWhileActiveAndIsRestoredAfter) {
  start();
  EXPECT_FLOAT_EQ(trackside().m_fov, 60);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40) << "on activation";
  run(1);
  EXPECT_NEAR(camera->fieldOfView, 40 - 0.35f * (0 - 75), 1e-4f) << "before anything was measured";
  for (const float away : {20.0f, 75.0f, 129.0f, 140.0f}) {
    SCOPED_TRACE(away);
    truck->transform().setPosition(cameraTransform().position() + glm::vec3(0, 0, -away));
    run(2);
    const float expected = away < 130 ? 40 - 0.35f * (away - 75) : 40 - 0.35f * (129 - 75);
    EXPECT_NEAR(camera->fieldOfView, expected, 1e-3f) << "no zoom from 130 on";
  }
  controller->nextView();
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(TracksideView, TheCameraStaysAndTurnsUntilTheTruckIsPast150UnitsThenJumpsAhead) {
  start();
  const glm::vec3 stand = cameraTransform().position();
  float z = 0;
  float distBeforeJump = -1;
  for (int frame = 0; frame < 600 && distBeforeJump < 0; ++frame) {
    const float before = trackside().dist;  // as the last update measured it
    z -= 0.5f;                              // driving away, 30 units a second
    truck->transform().setPosition({0, 0, z});
    run(1);
    if (cameraTransform().position() != stand) distBeforeJump = before;
  }
  ASSERT_GT(distBeforeJump, 150) << "never jumped, or jumped early";
  EXPECT_LT(distBeforeJump, 151) << "jumped late";
  const glm::vec3 offset = cameraTransform().position() - truck->transform().position();
  // The truck faces +z: ahead of it is +z, R turns (r, 5, -110) by -180 degrees.
  EXPECT_NEAR(offset.z, 110, 1e-3f);
  EXPECT_NEAR(offset.y, 5, 1e-3f);
  EXPECT_LE(std::abs(offset.x), 15.0f);
  EXPECT_NEAR(offset.x, std::round(offset.x), 1e-3f) << "a whole number to the side";
  const glm::vec3 toTruck = glm::normalize(truck->transform().position() +
                                           controller->targetOffset - cameraTransform().position());
  EXPECT_GT(glm::dot(cameraTransform().forward(), toTruck), 0.999f) << "looking straight at it";
  EXPECT_LT(trackside().dist, 120.0f);
}

TEST_F(TracksideView, TheCameraTurnsTowardsTheTruckWithDamping) {
  start();
  cameraTransform().setRotation(math::fromEuler(0, 0, 0));  // looking +z, away from the truck
  run(1);
  const glm::vec3 toTruck = glm::normalize(truck->transform().position() +
                                           controller->targetOffset - cameraTransform().position());
  const glm::quat wanted = math::lookRotation(toTruck);
  const float left = math::angle(cameraTransform().rotation(), wanted);
  const float total = math::angle(math::fromEuler(0, 0, 0), wanted);
  EXPECT_NEAR(left / total, 1 - 6 * float(kFrame), 0.02f) << "a tenth of the way in one frame";
  run(120);
  EXPECT_LT(math::angle(cameraTransform().rotation(), wanted), 0.05f);
}

}  // namespace
}  // namespace camrig

}  // namespace lh::truck
