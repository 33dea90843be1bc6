// Hitching on the real scene: the one hitch that the couple button, a coupled start and road
// assistance share, and the couple button's reach.
#include "HeldJobScene.h"

#include "drive/Hitch.h"
#include "drive/TrailerCoupling.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "truck/cameras/CameraMouseOrbit.h"
#include "truck/cameras/DrivingCameras.h"
#include "truck/controls/DashboardButtons.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace lh::jobs {

namespace {

using testing::HeldJobScene;

// Both connect points sit under each vehicle's Static child, which coupling switches off. The gap
// is still read after coupling, so the lookup has to reach inactive children too.
float kingPinGap() {
  glm::vec3 gap = HeldJobScene::connectPoint(*HeldJobScene::trailer()) -
                  HeldJobScene::connectPoint(HeldJobScene::truck());
  return glm::length(gap);
}

// Heading about the vertical axis in degrees, the unit fromEuler takes here, so a yaw can be read,
// added to and passed back.
float yawOf(const lh::GameObject& object) {
  return lh::math::toEuler(object.transform().rotation()).y;
}

// Puts the truck so that its fifth wheel stands `along` metres ahead of the king pin and
// `across` to the side (in the trailer's frame), turned `angle` degrees from the trailer.
void placeTruck(float along, float across, float angle) {
  lh::GameObject& trailerObject = *HeldJobScene::trailer();
  lh::GameObject& truckObject = HeldJobScene::truck();
  const glm::quat trailerRotation = trailerObject.transform().rotation();
  // The trailer's rotation turns the offset into world space: `along` runs down the trailer's own
  // z axis and `across` down its x axis, whatever way the spawn point faces.
  const glm::vec3 target =
      HeldJobScene::connectPoint(trailerObject) + trailerRotation * glm::vec3(across, 0, along);
  // Turn first, measure afterwards. The offset from the truck's origin to its fifth wheel swings
  // with the truck, so one taken before the turn would put the wheel beside the target. Just the
  // trailer's yaw is taken over; pitch and roll become zero.
  truckObject.transform().setRotation(
      lh::math::fromEuler(0, lh::math::toEuler(trailerRotation).y + angle, 0));
  const glm::vec3 offset =
      HeldJobScene::connectPoint(truckObject) - truckObject.transform().position();
  truckObject.transform().setPosition(target - offset);
}

class Hitching : public HeldJobScene {};

// The heading is passed in separately from the truck's own rotation, so the trailer must follow
// the argument and not the truck. From the second turn on, the call also has to re-hitch a trailer
// that is already connected.
TEST_F(Hitching, TheHitchPutsTheKingPinOnTheFifthWheelAtTheGivenHeadingAndHolds) {
  holdJob(false);
  start();
  lh::GameObject& rig = truck();
  const float truckYaw = yawOf(rig);
  for (float turn : {0.0f, 25.0f, -50.0f}) {
    // Each turn is counted from the yaw read at the start, not from the previous heading: the last
    // one is truckYaw - 50, not truckYaw - 25.
    const glm::quat heading = lh::math::fromEuler(0, truckYaw + turn, 0);
    ASSERT_TRUE(drive::hitchTrailer(rig, *trailer(), heading)) << turn;
    EXPECT_LT(kingPinGap(), 1e-3f) << "turned " << turn;
    EXPECT_LT(lh::math::angle(trailer()->transform().rotation(), heading), 0.01f) << turn;
    EXPECT_TRUE(trailer()->getComponent<lh::VehicleTrailer>()->isTrailerConnected);
    EXPECT_FALSE(trailer()->getComponent<lh::Rigidbody>()->isKinematic);
  }
  // Up to here no frame has run, so the 1 mm limit tests the placement itself. Once physics drives
  // the joint, some play is normal and the limit widens to 15 cm.
  frames(120);
  EXPECT_LT(kingPinGap(), 0.15f) << "two seconds later the joint still holds the pin";
}

// The saved state already says coupled, so loading the scene has to hitch the trailer without a
// button press.
TEST_F(Hitching, ACoupledStartAndARescuedRigStandOnTheSameHitch) {
  holdJob(true);
  start();
  EXPECT_TRUE(trailer()->getComponent<lh::VehicleTrailer>()->isTrailerConnected);
  EXPECT_LT(kingPinGap(), 0.15f) << "the coupled start";

  // Road assistance puts the truck elsewhere and the trailer in line behind it.
  lh::GameObject& rig = truck();
  // About 72 m away (the root of 40² + 60²), while the trailer stays where it was. A joint closed
  // without first moving the trailer would have to drag it over that distance.
  const glm::vec3 roadside = rig.transform().position() + glm::vec3(40, 0, -60);
  rig.transform().setPositionAndRotation(roadside, lh::math::fromEuler(0, 75, 0));
  ASSERT_TRUE(drive::hitchTrailer(rig, *trailer(), rig.transform().rotation()));
  EXPECT_LT(kingPinGap(), 1e-3f) << "the rescued rig";
  EXPECT_NEAR(yawOf(*trailer()), 75, 0.01f);
  frames(120);
  EXPECT_LT(kingPinGap(), 0.15f);
  EXPECT_LT(glm::length(trailer()->getComponent<lh::Rigidbody>()->velocity()), 1.0f)
      << "calmed: the move does not fling the pair";
}

TEST_F(Hitching, TheCoupleButtonCouplesOnlyWithinReachAndInLine) {
  holdJob(false);
  start();
  struct Case {
    float along, across, angle;
    bool couples;
  };
  // Together the cases bracket the limits: 1.5 m couples and 2.2 m does not, 28 degrees couples
  // and 40 does not. The last case has no gap at all but faces the wrong way, so distance alone
  // must not be enough.
  for (const Case& c : {Case{0, 0, 0, true}, Case{1.5f, 0, 0, true}, Case{-1.2f, 0.8f, 0, true},
                        Case{0.5f, 0, 25, true}, Case{0, 0, -28, true}, Case{2.6f, 0, 0, false},
                        Case{0, 2.2f, 0, false}, Case{0, 0, 40, false}, Case{0, 0, 180, false}}) {
    placeTruck(c.along, c.across, c.angle);
    const drive::CouplingOffsets offsets = drive::couplingOffsets(truck(), *trailer());
    // placeTruck adds no height, so the distance is the flat one: 1.2 back and 0.8 across give
    // about 1.44 m.
    EXPECT_NEAR(offsets.distance, std::hypot(c.along, c.across), 1e-3f);
    // Compared without sign, because a half turn may come back as 180 or -180.
    EXPECT_NEAR(std::abs(offsets.angle), std::abs(c.angle), 1e-2f);
    EXPECT_EQ(drive::withinCouplingReach(offsets), c.couples)
        << c.along << " along, " << c.across << " across, " << c.angle << " degrees";
  }
  // Pressed out of reach, the button changes nothing; within reach it couples.
  auto* buttons = at<truck::DashboardButtons>("UI/DashBoard");
  placeTruck(3, 0, 0);
  buttons->OnClick("ConnectTrailer");
  EXPECT_FALSE(state::Prefs::IsTrailerContacted());
  EXPECT_FALSE(trailer()->getComponent<lh::VehicleTrailer>()->isTrailerConnected);
  EXPECT_TRUE(trailer()->getComponent<lh::Rigidbody>()->isKinematic) << "still on its legs";
  // About 1.3 m off and 10 degrees askew, inside both limits. The gap is closed below with no
  // frame in between, so the button itself must move the trailer rather than leave it to the
  // joint.
  placeTruck(1.2f, 0.5f, 10);
  buttons->OnClick("ConnectTrailer");
  EXPECT_TRUE(state::Prefs::IsTrailerContacted());
  EXPECT_TRUE(trailer()->getComponent<lh::VehicleTrailer>()->isTrailerConnected);
  EXPECT_LT(kingPinGap(), 1e-3f) << "the trailer comes onto the fifth wheel";
}

TEST_F(Hitching, CouplingShowsTheRouteLightsTheTrailerAsTheTruckAndTellsTheCamera) {
  holdJob(false);
  start();
  lh::VehicleController& vehicle = *controller();
  // Set before coupling, since the test is whether the trailer picks up the state the truck is in
  // at that moment, without a later change of lamp or gear.
  vehicle.lowBeamHeadLightsOn = true;
  vehicle.direction = -1;
  placeTruck(0.3f, 0, 0);
  at<truck::DashboardButtons>("UI/DashBoard")->OnClick("ConnectTrailer");
  ASSERT_TRUE(state::Prefs::IsTrailerContacted());
  EXPECT_TRUE(find("NavigationPath")->activeSelf()) << "the route shows once coupled";
  EXPECT_TRUE(trailer()->find("Chassis/Lights/Brake")->activeSelf()) << "tail lamps with the beam";
  EXPECT_TRUE(trailer()->find("Chassis/Lights/Reverse")->activeSelf()) << "coupled in reverse";
  EXPECT_FALSE(trailer()->find("Static")->activeSelf()) << "landing legs up";
  EXPECT_FALSE(truck().find("Static")->activeSelf());
  EXPECT_FALSE(find("UI/Controls/ConnectTrailer")->activeSelf());
  EXPECT_FALSE(find("Truck/Arrow")->activeSelf());
  EXPECT_EQ(at<truck::DashboardButtons>("UI/DashBoard")->trailer.get(), trailer())
      << "the indicators blink on the trailer too";
  truck::CameraMouseOrbit* orbit = truck::orbitView();
  ASSERT_NE(orbit, nullptr);
  EXPECT_EQ(orbit->trailer.get(), trailer()) << "the orbit view pulls back by the trailer";

  // Off its landing legs the trailer keeps its weight and settles level on the fifth wheel.
  frames(60);
  // The x angle is the pitch. A trailer whose nose drops once the legs are gone would show up
  // here.
  EXPECT_LT(std::abs(lh::math::toEuler(trailer()->transform().rotation()).x), 2.0f);
  EXPECT_LT(glm::length(trailer()->getComponent<lh::Rigidbody>()->velocity()), 0.5f);
  // 1 stands for undamaged cargo; the value falls as harm is done.
  EXPECT_FLOAT_EQ(state::Prefs::TrailerDamage(), 1) << "coupling harms no cargo";
}

}  // namespace

}  // namespace lh::jobs
