// Physics components in a running scene: transforms and bodies in step, compound children, and
// trigger and collision hooks reaching the components, also when an object hides or dies inside.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"

#include <gtest/gtest.h>

namespace lh::test {
namespace {

// Writes every physics hook as "<hook>:<other object's name>".
class HookLog : public Component {
 public:
  std::vector<std::string> lines;
  float lastImpact = 0.0f;
  void onTriggerEnter(Collider& other) override {
    lines.push_back("enter:" + other.gameObject().name());
  }
  void onTriggerStay(Collider& other) override {
    lines.push_back("stay:" + other.gameObject().name());
  }
  void onTriggerExit(Collider& other) override {
    lines.push_back("exit:" + other.gameObject().name());
  }
  void onCollisionEnter(const Collision& c) override {
    lines.push_back("hit:" + c.gameObject->name());
    // Keeps only the latest impact; the length drops the sign, which depends on the side that
    // reports.
    lastImpact = glm::length(c.relativeVelocity);
  }
  void onCollisionExit(const Collision& c) override {
    lines.push_back("left:" + c.gameObject->name());
  }
  // Matches whole lines, so "enter:Ball" does not count "enter:Ball2".
  int count(const std::string& line) const {
    return int(std::count(lines.begin(), lines.end(), line));
  }
};

class PhysicsComponentTest : public ::testing::Test {
 protected:
  // The engine is emptied first, so the new physics system starts with a fresh scene and a fixed
  // step of 1/120 s.
  void SetUp() override {
    Engine::instance().reset();
    Time::fixedDeltaTime(1.0f / 120.0f);
    physics = std::make_unique<PhysicsSystem>();
  }
  // The reverse of SetUp: the scene is cleared while the physics system still exists, and only
  // then is the system destroyed.
  void TearDown() override {
    Engine::instance().reset();
    physics.reset();
  }
  Scene& scene() { return Engine::instance().scene(); }
  // A frame lasts 1/60 s and the fixed step is 1/120 s, so each frame normally holds two physics
  // steps.
  void frames(int n) {
    for (int i = 0; i < n; ++i) Engine::instance().frame(1.0 / 60.0);
  }
  // A trigger cube of 4 m around the origin. Its fields are set after the component is added, as
  // game code does, so the physics side has to pick up late changes.
  GameObject& zone() {
    GameObject& z = scene().createObject("Zone");
    z.addComponent<BoxCollider>().isTrigger = true;
    z.getComponent<BoxCollider>()->size = {4.0f, 4.0f, 4.0f};
    z.addComponent<HookLog>();
    return z;
  }
  // Gravity is off unless asked for, so a ball placed in the zone stays there until the test takes
  // it out.
  GameObject& ball(glm::vec3 at, bool gravity = false) {
    GameObject& b = scene().createObject("Ball");
    b.transform().setPosition(at);
    Rigidbody& rb = b.addComponent<Rigidbody>();
    rb.useGravity = gravity;
    b.addComponent<SphereCollider>().radius = 0.5f;
    b.addComponent<HookLog>();
    return b;
  }
  std::unique_ptr<PhysicsSystem> physics;
};

TEST_F(PhysicsComponentTest, TriggerHooksReachBothSidesAndHidingInsideExitsOnce) {
  GameObject& z = zone();
  GameObject& b = ball({0.0f, 0.0f, 0.0f});
  frames(5);
  HookLog& zoneLog = *z.getComponent<HookLog>();
  ASSERT_FALSE(zoneLog.lines.empty());
  EXPECT_EQ(zoneLog.lines.front(), "enter:Ball");
  EXPECT_EQ(zoneLog.count("enter:Ball"), 1);
  // Five frames hold about ten steps, one of them the enter, so five stays is a loose lower bound.
  EXPECT_GE(zoneLog.count("stay:Ball"), 5);
  EXPECT_EQ(b.getComponent<HookLog>()->count("enter:Zone"), 1) << "the other side hears it too";

  b.setActive(false);
  EXPECT_EQ(zoneLog.count("exit:Ball"), 1) << "at once, while the ball still exists";
  frames(5);
  // The exit was already reported by setActive; the steps that follow must not report it a second
  // time.
  EXPECT_EQ(zoneLog.count("exit:Ball"), 1);
  EXPECT_EQ(zoneLog.lines.back(), "exit:Ball");
}

TEST_F(PhysicsComponentTest, DestroyingAnObjectInsideATriggerExits) {
  GameObject& z = zone();
  GameObject& b = ball({0.0f, 0.0f, 0.0f});
  // Lets the enter happen first, since only a ball known to be inside can exit.
  frames(3);
  destroy(b);
  frames(3);
  EXPECT_EQ(z.getComponent<HookLog>()->count("exit:Ball"), 1);
  EXPECT_EQ(z.getComponent<HookLog>()->lines.back(), "exit:Ball");
}

TEST_F(PhysicsComponentTest, NoPhysicsEventsWhileTimeStandsStill) {
  GameObject& z = zone();
  ball({0.0f, 0.0f, 0.0f});
  frames(2);
  size_t before = z.getComponent<HookLog>()->lines.size();
  // With a time scale of 0 no simulated time passes, so even the stay events of the resting ball
  // must stop.
  Time::timeScale(0.0f);
  frames(10);
  EXPECT_EQ(z.getComponent<HookLog>()->lines.size(), before);
  // Time is set globally, so the normal scale is put back for whatever runs next.
  Time::timeScale(1.0f);
}

TEST_F(PhysicsComponentTest, BodiesMoveTheirTransformsAndTransformsMoveBodies) {
  GameObject& falling = ball({0.0f, 10.0f, 0.0f}, true);
  frames(30);  // half a second
  // 0.5 * g * t^2 with t = 0.5 s is a drop of 1.23 m, to about y = 8.77.
  EXPECT_NEAR(falling.transform().position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);

  GameObject& mover = scene().createObject("Mover");
  Rigidbody& rb = mover.addComponent<Rigidbody>();
  rb.isKinematic = true;
  mover.addComponent<BoxCollider>();
  // Brings the components' state into the physics world without running a frame, so the body can
  // be queried right away.
  physics->flush();
  EXPECT_EQ(physics->world().bodyType(rb.body()), BodyType::Kinematic) << "fields set after adding";
  mover.transform().setPosition({5.0f, 1.0f, 0.0f});
  frames(1);
  // Body and transform are both checked, because a sync in the wrong order would write the old
  // body pose over the new position.
  EXPECT_NEAR(physics->world().pose(rb.body()).position.x, 5.0f, 1e-4f);
  EXPECT_NEAR(mover.transform().position().x, 5.0f, 1e-4f);

  falling.transform().setPosition({0.0f, 50.0f, 0.0f});  // a dynamic body teleports
  frames(1);
  // In one frame the ball falls less than a tenth of a metre, so anything near 50 shows that the
  // body took the new position and did not pull the transform back down.
  EXPECT_GT(falling.transform().position().y, 49.0f);
}

TEST_F(PhysicsComponentTest, CollidersOnChildrenJoinTheParentBody) {
  GameObject& truck = scene().createObject("Truck");
  Rigidbody& rb = truck.addComponent<Rigidbody>();
  GameObject& cab = truck.addChild("Cab");
  cab.transform().setLocalPosition({0.0f, 1.0f, 2.0f});
  BoxCollider& box = cab.addComponent<BoxCollider>();
  physics->flush();
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  EXPECT_EQ(physics->world().colliderBody(box.collider()), rb.body());
  // The collider keeps the child's offset from the body, here the 2 m along z given to the cab.
  EXPECT_NEAR(physics->world().colliderLocalPose(box.collider()).position.z, 2.0f, 1e-5f);
  std::vector<Collider*> near = physics->overlapSphere({0.0f, 1.0f, 2.0f}, 0.2f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->gameObject().name(), "Cab");
}

TEST_F(PhysicsComponentTest, HeadOnCollisionReachesBothWithTheImpactSpeed) {
  GameObject& left = ball({-2.0f, 0.0f, 0.0f});
  left.name("Left");
  GameObject& right = ball({2.0f, 0.0f, 0.0f});
  right.name("Right");
  physics->flush();  // bodies exist from here on
  // The velocities are set only after the flush, when there are bodies to carry them.
  left.getComponent<Rigidbody>()->velocity({6.0f, 0.0f, 0.0f});
  right.getComponent<Rigidbody>()->velocity({-4.0f, 0.0f, 0.0f});
  frames(30);
  EXPECT_EQ(left.getComponent<HookLog>()->count("hit:Right"), 1);
  EXPECT_EQ(right.getComponent<HookLog>()->count("hit:Left"), 1);
  // The impact speed is the sum 6 + 4 = 10. The surfaces start 3 m apart and meet after 0.3 s,
  // well within the 30 frames.
  EXPECT_NEAR(left.getComponent<HookLog>()->lastImpact, 10.0f, 1e-3f);
}

TEST_F(PhysicsComponentTest, ACollidersSlotTakenInTheSameFrameNeverGetsItsPredecessorsEvents) {
  GameObject& ground = scene().createObject("Ground");
  // The ground is 1 m thick and centred at -0.5, which puts its top at y = 0, where the ball of
  // radius 0.5 just touches it.
  ground.addComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
  ground.transform().setPosition({0.0f, -0.5f, 0.0f});
  HookLog& groundLog = ground.addComponent<HookLog>();
  GameObject& resting = ball({0.0f, 0.5f, 0.0f}, true);
  frames(10);
  ASSERT_EQ(groundLog.count("hit:Ball"), 1);

  // The ball's exit from the ground waits in the world for the next step; the newcomer is made
  // before that step and takes the ball's slot.
  destroy(resting);
  GameObject& newcomer = scene().createObject("Newcomer");
  // The ground reaches only 10 m from the origin, so the newcomer touches nothing and its log can
  // only fill with somebody else's events.
  newcomer.transform().setPosition({30.0f, 5.0f, 30.0f});
  newcomer.addComponent<SphereCollider>();
  HookLog& newcomerLog = newcomer.addComponent<HookLog>();
  frames(5);
  // The message is built only when the check fails, and then there is a first line to show.
  EXPECT_TRUE(newcomerLog.lines.empty()) << newcomerLog.lines.front();
  // The reverse mix-up: the ball's exit must not reach the ground under the name of the object
  // that now has the slot.
  EXPECT_EQ(groundLog.count("left:Newcomer"), 0);
}

}  // namespace
}  // namespace lh::test
