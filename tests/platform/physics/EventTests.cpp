// Trigger and collision events, the layer matrix, and the trigger filter for world geometry.
#include <functional>
#include <string>

#include "PhysicsFixture.h"

namespace lh::test {
namespace {

// Per-step record of one trigger's events, as letters: E enter, S stay, X exit, . nothing.
std::string triggerTrace(const PhysicsWorld& world, ColliderId trigger) {
  std::string letters;
  for (const TriggerEvent& e : world.triggerEvents()) {
    // The world lists the events of all triggers together, so the others are skipped.
    if (e.trigger != trigger) continue;
    letters += e.kind == TriggerEventKind::Enter  ? 'E'
               : e.kind == TriggerEventKind::Stay ? 'S'
                                                  : 'X';
  }
  // A quiet step still gives an entry, which keeps one entry per step and lets the index in a
  // trace stand for the step number.
  return letters.empty() ? "." : letters;
}

// Squeezes runs of the same entry ("S S S" -> "S*") so traces stay readable.
std::string squeeze(const std::vector<std::string>& steps) {
  std::string out;
  for (size_t i = 0; i < steps.size(); ++i) {
    // Compares with the previous input entry, not with the output. For example ". . E S S S X"
    // becomes ".* E S* X". An entry without a star occurred exactly once in a row, which is how
    // the tests check for a single enter or exit.
    if (i > 0 && steps[i] == steps[i - 1]) {
      if (out.back() != '*') out += '*';
      continue;
    }
    if (!out.empty()) out += ' ';
    out += steps[i];
  }
  return out;
}

// Shared set-up for the trigger tests. The tags 11 and 22 tell the two colliders apart in events.
struct TriggerScene {
  PhysicsWorld world;
  ColliderId trigger;
  BodyId ball;
  ColliderId ballCollider;

  // A 2 m trigger cube at x = 0 and a ball gliding through it along x without gravity.
  TriggerScene() {
    ColliderDef zone = triggerBox({0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    zone.userData = 11;
    trigger = world.createCollider(BodyId{}, zone);
    BodyDef def = bodyAt({-3.0f, 1.0f, 0.0f});
    def.useGravity = false;
    def.angularDrag = 0.0f;
    def.linearVelocity = {4.0f, 0.0f, 0.0f};
    // Keeps the ball awake even in tests that stop it inside the zone.
    def.allowSleep = false;
    ball = world.createBody(def);
    ColliderDef shape = sphereShape(0.25f);
    shape.userData = 22;
    ballCollider = world.createCollider(ball, shape);
  }

  // Runs the world and returns one trace entry per step. The optional callback is called ahead of
  // step i, so what it changes first shows in entry i.
  std::vector<std::string> run(int steps, const std::function<void(int)>& before = {}) {
    std::vector<std::string> trace;
    for (int i = 0; i < steps; ++i) {
      if (before) before(i);
      world.step();
      trace.push_back(triggerTrace(world, trigger));
    }
    return trace;
  }
};

TEST(PhysicsTrigger, EnterOnceStayEveryStepExitOnce) {
  TriggerScene scene;
  std::vector<std::string> trace = scene.run(240);  // 8 m at 4 m/s: in and out again
  EXPECT_EQ(squeeze(trace), ".* E S* X .*");
  int stays = int(std::count(trace.begin(), trace.end(), "S"));
  // Inside while |x| < 1.25 (box half size plus ball radius): 2.5 m at 4 m/s, 120 steps/s.
  EXPECT_NEAR(stays, 75, 3);
}

TEST(PhysicsTrigger, EventsNameBothCollidersTheirBodiesAndUserData) {
  TriggerScene scene;
  // After 120 steps the ball is at x = -3 + 4 = 1, still inside the limit of 1.25, so the next
  // step has a stay event to look at.
  scene.run(120);
  scene.world.step();
  ASSERT_FALSE(scene.world.triggerEvents().empty());
  const TriggerEvent& e = scene.world.triggerEvents().front();
  EXPECT_EQ(e.trigger, scene.trigger);
  EXPECT_EQ(e.other, scene.ballCollider);
  // The zone was created without a body, and the event says so with a null handle.
  EXPECT_TRUE(e.triggerBody.isNull());
  EXPECT_EQ(e.otherBody, scene.ball);
  EXPECT_EQ(e.triggerUserData, 11u);
  EXPECT_EQ(e.otherUserData, 22u);
}

TEST(PhysicsTrigger, LeavingByRemovalOrDisablingStillExitsOnce) {
  struct Case {
    const char* how;
    std::function<void(TriggerScene&)> leave;
  };
  const Case cases[] = {
      {"destroy body", [](TriggerScene& s) { s.world.destroyBody(s.ball); }},
      {"destroy collider", [](TriggerScene& s) { s.world.destroyCollider(s.ballCollider); }},
      {"disable collider",
       [](TriggerScene& s) { s.world.setColliderEnabled(s.ballCollider, false); }},
      {"disable body", [](TriggerScene& s) { s.world.setBodyEnabled(s.ball, false); }},
      {"disable trigger", [](TriggerScene& s) { s.world.setColliderEnabled(s.trigger, false); }},
  };
  for (const Case& c : cases) {
    TriggerScene scene;
    // Stopped in the middle of the zone, so the ball cannot leave by moving and an exit must come
    // from the removal.
    scene.world.setLinearVelocity(scene.ball, {0.0f, 0.0f, 0.0f});
    scene.world.setPose(scene.ball, Pose{{0.0f, 1.0f, 0.0f}, {1, 0, 0, 0}});
    std::vector<std::string> trace = scene.run(10, [&](int i) {
      if (i == 5) c.leave(scene);
    });
    // Step 0 enters, 1 to 4 stay, 5 exits and 6 to 9 are quiet.
    EXPECT_EQ(squeeze(trace), "E S* X .*") << c.how;
    EXPECT_EQ(trace[5], "X") << c.how << ": the exit comes with the next step";
  }
}

TEST(PhysicsTrigger, ExitAfterRemovalKeepsTheRemovedCollidersUserData) {
  TriggerScene scene;
  scene.world.setPose(scene.ball, Pose{{0.0f, 1.0f, 0.0f}, {1, 0, 0, 0}});
  scene.world.step();
  scene.world.destroyBody(scene.ball);
  scene.world.step();
  ASSERT_EQ(scene.world.triggerEvents().size(), 1u);
  const TriggerEvent& e = scene.world.triggerEvents()[0];
  EXPECT_EQ(e.kind, TriggerEventKind::Exit);
  // The old handle still names the collider although it is no longer valid, so listeners can match
  // it with what they stored. The user data has to travel in the event for the same reason.
  EXPECT_EQ(e.other, scene.ballCollider);
  EXPECT_FALSE(scene.world.isValid(e.other));
  EXPECT_EQ(e.otherUserData, 22u);
}

TEST(PhysicsTrigger, ZeroStepReportsNothingAndKeepsPendingExits) {
  TriggerScene scene;
  scene.world.setPose(scene.ball, Pose{{0.0f, 1.0f, 0.0f}, {1, 0, 0, 0}});
  scene.world.step();
  scene.world.step();
  // The first step enters and the second stays, so there is an event in the list that the zero
  // step has to clear.
  ASSERT_EQ(triggerTrace(scene.world, scene.trigger), "S");
  scene.world.step(0.0f);
  EXPECT_TRUE(scene.world.triggerEvents().empty());
  scene.world.destroyBody(scene.ball);
  // The exit is now waiting; a step without time must neither report it nor lose it.
  scene.world.step(0.0f);
  EXPECT_TRUE(scene.world.triggerEvents().empty());
  scene.world.step();
  EXPECT_EQ(triggerTrace(scene.world, scene.trigger), "X");
}

TEST(PhysicsTrigger, KinematicTriggerFindsASleepingDynamicBody) {
  PhysicsWorld world;
  addGround(world);
  BodyId crate = world.createBody(bodyAt({4.0f, 0.5f, 0.0f}));
  ColliderId crateBox = world.createCollider(crate, boxShape({0.5f, 0.5f, 0.5f}));
  stepFor(world, 3.0f);
  ASSERT_FALSE(world.isAwake(crate));

  BodyId carrier = world.createBody(bodyAt({0.0f, 0.5f, 0.0f}, BodyType::Kinematic));
  // The carrier has only this trigger and no solid collider, so it can pass through the crate.
  ColliderId zone = world.createCollider(carrier, triggerBox({0, 0, 0}, {1.0f, 1.0f, 1.0f}));
  bool entered = false;
  for (int i = 1; i <= 240 && !entered; ++i) {
    // Moves 4 m in two seconds. The zone reaches 1 m ahead and meets the crate's face at 3.5 when
    // the carrier is at 2.5, around step 150, and the loop ends there.
    world.moveKinematic(carrier, Pose{{4.0f * i / 240.0f, 0.5f, 0.0f}, {1, 0, 0, 0}});
    world.step();
    for (const TriggerEvent& e : world.triggerEvents()) {
      entered |= e.kind == TriggerEventKind::Enter && e.trigger == zone && e.other == crateBox;
    }
  }
  EXPECT_TRUE(entered);
  EXPECT_FALSE(world.isAwake(crate)) << "a trigger does not push or wake what it passes";
}

TEST(PhysicsTrigger, WorldGeometryIsInvisibleToTriggersButStillSolid) {
  // The second round, without the flag, shows that this trigger does report the road otherwise;
  // the first round alone could pass because nothing ever touched.
  for (bool worldGeometry : {true, false}) {
    PhysicsWorld world;
    ColliderDef road = flatMesh(20, 40.0f);
    road.worldGeometry = worldGeometry;
    ColliderId roadId = world.createCollider(BodyId{}, road);
    // A box carrying a trigger larger than itself, like the zone a truck carries around it.
    BodyId box = world.createBody(bodyAt({8.0f, 2.0f, 0.0f}));
    world.createCollider(box, boxShape({0.5f, 0.5f, 0.5f}));
    // The zone reaches 1 m down and the box only 0.5 m, so with the box at rest the zone cuts
    // through the road.
    ColliderId zone = world.createCollider(box, triggerBox({0, 0, 0}, {2.0f, 1.0f, 2.0f}));
    int roadReports = 0;
    for (int i = 0; i < 120; ++i) {
      world.step();
      for (const TriggerEvent& e : world.triggerEvents()) {
        roadReports += e.trigger == zone && e.other == roadId;
      }
    }
    EXPECT_EQ(roadReports > 0, !worldGeometry) << "worldGeometry " << worldGeometry;
    EXPECT_NEAR(world.pose(box).position.y, 0.5f, 0.05f) << "the box lands on the road";
  }
}

TEST(PhysicsCollision, LayerMatrixDecidesWhichPairsTouch) {
  struct Case {
    int boxLayer;
    bool collide;
  };
  for (Case c : {Case{3, true}, Case{3, false}, Case{0, true}}) {
    PhysicsWorld world;
    world.setLayerName(8, "Road");
    ASSERT_EQ(world.layerIndex("Road"), 8);
    // Set as (box layer, 8) and read back below as (8, box layer), which checks that order does
    // not matter.
    world.setLayersCollide(c.boxLayer, 8, c.collide);
    addGround(world, 8);
    BodyId box = world.createBody(bodyAt({0.0f, 1.0f, 0.0f}));
    world.createCollider(box, boxShape({0.5f, 0.5f, 0.5f}, c.boxLayer));
    stepFor(world, 1.0f);
    // The box needs about 0.32 s to fall the 0.5 m to the ground. If the layers ignore each other
    // it is near y = -3.9 after the full second, far from resting height.
    bool resting = std::abs(world.pose(box).position.y - 0.5f) < 0.05f;
    EXPECT_EQ(resting, c.collide) << "layer " << c.boxLayer;
    EXPECT_EQ(world.layersCollide(8, c.boxLayer), c.collide) << "symmetric";
  }
}

TEST(PhysicsCollision, EachColliderOfACompoundKeepsItsOwnLayer) {
  PhysicsWorld world;
  world.setLayersCollide(5, 8, false);
  addGround(world, 8);
  // The low foot is on layer 5, which ignores the ground; the body lands on the higher one.
  BodyId body = world.createBody(bodyAt({0.0f, 2.0f, 0.0f}));
  ColliderDef foot = boxShape({0.5f, 0.25f, 0.5f}, 5);
  // The foot spans 0.5 to 1 m below the body's centre. If it touched the ground, the body would
  // stop at y = 1 and not at 0.5.
  foot.localPose.position = {0.0f, -0.75f, 0.0f};
  world.createCollider(body, foot);
  world.createCollider(body, boxShape({0.5f, 0.5f, 0.5f}, 0));
  stepFor(world, 2.0f);
  EXPECT_NEAR(world.pose(body).position.y, 0.5f, 0.05f);
}

TEST(PhysicsCollision, HeadOnImpactReportsClosingSpeedAndContacts) {
  PhysicsWorld world;
  auto makeBall = [&](float x, float vx, uint64_t tag) {
    BodyDef def = bodyAt({x, 1.0f, 0.0f});
    def.useGravity = false;
    def.linearVelocity = {vx, 0.0f, 0.0f};
    BodyId id = world.createBody(def);
    ColliderDef shape = sphereShape(0.5f);
    shape.userData = tag;
    world.createCollider(id, shape);
    return id;
  };
  BodyId left = makeBall(-2.0f, 5.0f, 1);
  BodyId right = makeBall(2.0f, -3.0f, 2);
  const CollisionEvent* enter = nullptr;
  std::vector<CollisionEvent> kept;
  for (int i = 0; i < 120 && kept.empty(); ++i) {
    world.step();
    for (const CollisionEvent& e : world.collisionEvents()) {
      // Copies the event out, so it can be examined after the loop.
      if (e.kind == CollisionEventKind::Enter) kept.push_back(e);
    }
  }
  ASSERT_EQ(kept.size(), 1u);
  enter = &kept[0];
  // Either ball may be reported as A, so the checks below swap sides and signs to always look from
  // the left ball.
  bool leftIsA = enter->bodyA == left;
  EXPECT_EQ(leftIsA ? enter->bodyB : enter->bodyA, right);
  EXPECT_EQ(leftIsA ? enter->userDataA : enter->userDataB, 1u);
  // The relative velocity is A's minus B's: 5 - (-3) = 8 with the left ball as A.
  glm::vec3 closing = enter->relativeVelocity * (leftIsA ? 1.0f : -1.0f);
  EXPECT_NEAR(closing.x, 8.0f, 1e-3f) << "speeds before the impact, not after it";
  ASSERT_GE(enter->contactCount, 1);
  glm::vec3 normal = enter->contacts[0].normal * (leftIsA ? 1.0f : -1.0f);
  EXPECT_NEAR(normal.x, -1.0f, 1e-3f) << "from B towards A";
  EXPECT_NEAR(enter->contacts[0].point.y, 1.0f, 1e-3f);

  bool exited = false;
  for (int i = 0; i < 120 && !exited; ++i) {
    world.step();
    for (const CollisionEvent& e : world.collisionEvents()) {
      exited |= e.kind == CollisionEventKind::Exit;
      EXPECT_NE(e.kind, CollisionEventKind::Enter) << "one enter per contact";
    }
  }
  EXPECT_TRUE(exited) << "the balls bounce apart";
}

TEST(PhysicsCollision, ARestingBodyEntersOnceAndNeverFlickers) {
  PhysicsWorld world;
  addGround(world);
  // Starts 0.1 m above its resting height, so the enter comes from a real landing.
  BodyId box = world.createBody(bodyAt({0.0f, 0.6f, 0.0f}));
  world.createCollider(box, boxShape({0.5f, 0.5f, 0.5f}));
  int enters = 0, exits = 0;
  // Five seconds cover the landing, the settling and the time in which resting boxes fall asleep
  // in other tests; none of it may look like losing contact.
  for (int i = 0; i < 600; ++i) {
    world.step();
    for (const CollisionEvent& e : world.collisionEvents()) {
      enters += e.kind == CollisionEventKind::Enter;
      exits += e.kind == CollisionEventKind::Exit;
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
}

}  // namespace
}  // namespace lh::test
