// Six-axis joints: holding a hitched load, limits, angular drives, force caps and breaking.
#include <cmath>

#include "PhysicsFixture.h"

namespace lh::test {
namespace {

glm::vec3 anchorInWorld(const PhysicsWorld& world, BodyId body, glm::vec3 local) {
  Pose p = world.pose(body);
  return p.position + p.rotation * local;
}

float degreesAbout(const glm::quat& q, int axis) { return glm::degrees(glm::eulerAngles(q)[axis]); }

struct Hitch {
  PhysicsWorld world;
  BodyId truck, trailer;
  JointId joint;
  glm::vec3 kingPin{0.0f, 0.0f, 5.0f};      // on the trailer, its front
  glm::vec3 fifthWheel{0.0f, 0.0f, -2.0f};  // on the truck, its rear

  // A kinematic truck carrying the front of a 2 t trailer whose rear hangs free.
  Hitch() {
    truck = world.createBody(bodyAt({0.0f, 3.0f, 0.0f}, BodyType::Kinematic));
    world.createCollider(truck, boxShape({1.0f, 0.5f, 2.0f}));
    trailer = world.createBody(bodyAt({0.0f, 3.0f, -7.0f}, BodyType::Dynamic, 2000.0f));
    world.createCollider(trailer, boxShape({1.0f, 0.5f, 5.0f}));
    JointDef def = defaultJointDef();
    def.body = trailer;
    def.connectedBody = truck;
    def.anchor = kingPin;
    def.connectedAnchor = fifthWheel;
    def.angularMotion = {JointMotion::Limited, JointMotion::Free, JointMotion::Limited};
    def.angularLower = {-15.0f, 0.0f, -5.0f};
    def.angularUpper = {15.0f, 0.0f, 5.0f};
    joint = world.createJoint(def);
  }

  float gap() const {
    return glm::length(anchorInWorld(world, trailer, kingPin) -
                       anchorInWorld(world, truck, fifthWheel));
  }
};

TEST(PhysicsJoint, HitchHoldsTheTrailerUnderItsWeightWhileTheTruckDrives) {
  Hitch h;
  ASSERT_FALSE(h.joint.isNull());
  float worstGap = 0.0f;
  for (int i = 1; i <= 360; ++i) {
    float z = 3.0f * i / 120.0f;  // 3 m/s forward
    h.world.moveKinematic(h.truck, Pose{{0.0f, 3.0f, z}, {1, 0, 0, 0}});
    h.world.step();
    worstGap = std::max(worstGap, h.gap());
  }
  EXPECT_LT(worstGap, 0.05f);
  EXPECT_NEAR(h.world.pose(h.trailer).position.z, 9.0f - 7.0f, 0.3f) << "dragged along";
  // The free rear would drop; the pitch limit (15 degrees) holds it up.
  float pitch = std::abs(degreesAbout(h.world.jointRotation(h.joint), 0));
  EXPECT_GT(pitch, 10.0f);
  EXPECT_LT(pitch, 16.0f);
}

TEST(PhysicsJoint, RehitchingMovesTheJointToTheNewBody) {
  Hitch h;
  BodyId other = h.world.createBody(bodyAt({10.0f, 3.0f, 7.0f}, BodyType::Kinematic));
  h.world.createCollider(other, boxShape({1.0f, 0.5f, 2.0f}));
  h.world.setPose(h.trailer, Pose{{10.0f, 3.0f, 0.0f}, {1, 0, 0, 0}});
  h.world.setJointConnection(h.joint, other, h.fifthWheel);
  EXPECT_EQ(h.world.jointConnectedBody(h.joint), other);
  h.world.destroyBody(h.truck);
  EXPECT_TRUE(h.world.isValid(h.joint)) << "the old truck no longer holds the joint";
  stepFor(h.world, 1.0f);
  glm::vec3 gap =
      anchorInWorld(h.world, h.trailer, h.kingPin) - anchorInWorld(h.world, other, h.fifthWheel);
  EXPECT_LT(glm::length(gap), 0.05f);
}

// An arm of 2 m pinned to the world at its left end, free to turn about z only.
struct Arm {
  PhysicsWorld world;
  BodyId arm;
  JointId joint;

  explicit Arm(JointDrive drive, bool gravity) {
    world.setGravity(gravity ? glm::vec3(0.0f, -9.81f, 0.0f) : glm::vec3(0.0f));
    BodyDef def = bodyAt({1.0f, 2.0f, 0.0f}, BodyType::Dynamic, 10.0f);
    def.allowSleep = false;
    arm = world.createBody(def);
    world.createCollider(arm, boxShape({1.0f, 0.1f, 0.1f}));
    JointDef j = defaultJointDef();
    j.body = arm;
    j.anchor = {-1.0f, 0.0f, 0.0f};
    j.connectedAnchor = {0.0f, 2.0f, 0.0f};
    j.angularMotion = {JointMotion::Locked, JointMotion::Locked, JointMotion::Free};
    j.angularDrives[2] = drive;
    joint = world.createJoint(j);
  }

  float angle() const { return degreesAbout(world.jointRotation(joint), 2); }
};

TEST(PhysicsJoint, AngularDriveReturnsToItsTargetAndFollowsANewOne) {
  Arm a(JointDrive{2000.0f, 200.0f}, false);
  a.world.applyAngularImpulse(a.arm, {0.0f, 0.0f, 30.0f});
  a.world.step();
  stepFor(a.world, 0.1f);
  EXPECT_GT(std::abs(a.angle()), 3.0f) << "the kick turns the arm first";
  stepFor(a.world, 3.0f);
  EXPECT_NEAR(a.angle(), 0.0f, 0.5f);

  a.world.setJointDriveTarget(a.joint, glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
  stepFor(a.world, 3.0f);
  EXPECT_NEAR(a.angle(), 20.0f, 0.5f);
  glm::vec3 pin = anchorInWorld(a.world, a.arm, {-1.0f, 0.0f, 0.0f});
  EXPECT_LT(glm::length(pin - glm::vec3(0.0f, 2.0f, 0.0f)), 0.01f) << "pinned throughout";
}

TEST(PhysicsJoint, DriveForceCapLetsALoadSagThatAnUncappedDriveHolds) {
  // Gravity pulls the 10 kg arm with about 98 N m at the pin; a 40 N m drive gives way until
  // the arm hangs steeply enough (cos a = 40 / 98, about 66 degrees).
  Arm uncapped(JointDrive{20000.0f, 50.0f}, true);
  Arm capped(JointDrive{20000.0f, 50.0f, 40.0f}, true);
  stepFor(uncapped.world, 3.0f);
  stepFor(capped.world, 3.0f);
  EXPECT_LT(std::abs(uncapped.angle()), 2.0f);
  EXPECT_NEAR(std::abs(capped.angle()), 66.0f, 6.0f);
}

TEST(PhysicsJoint, JointBreaksAboveItsBreakForceAndReportsItOnce) {
  for (float breakForce : {50.0f, 5000.0f}) {
    PhysicsWorld world;
    BodyId weight = world.createBody(bodyAt({0.0f, 5.0f, 0.0f}, BodyType::Dynamic, 20.0f));
    world.createCollider(weight, sphereShape(0.3f));
    JointDef def = defaultJointDef();
    def.body = weight;
    def.connectedAnchor = {0.0f, 5.0f, 0.0f};
    def.breakForce = breakForce;  // the weight pulls with about 196 N
    JointId joint = world.createJoint(def);
    int breaks = 0;
    for (int i = 0; i < 120; ++i) {
      world.step();
      for (const JointBreakEvent& e : world.jointBreakEvents()) breaks += e.joint == joint;
    }
    bool weak = breakForce < 196.0f;
    EXPECT_EQ(breaks, weak ? 1 : 0) << breakForce;
    EXPECT_EQ(world.isJointBroken(joint), weak);
    EXPECT_EQ(world.pose(weight).position.y < 4.0f, weak) << "falls once the joint lets go";
  }
}

TEST(PhysicsJoint, DestroyingABodyTakesItsJointsAlong) {
  Hitch h;
  h.world.destroyBody(h.trailer);
  EXPECT_FALSE(h.world.isValid(h.joint));
  h.world.step();  // nothing left refers to the destroyed body
  EXPECT_TRUE(h.world.createJoint(JointDef{}).isNull());
}

}  // namespace
}  // namespace lh::test
