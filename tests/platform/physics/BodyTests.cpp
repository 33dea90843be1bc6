// Rigid bodies: falling, resting, sleeping, teleporting, kinematic motion, drag, forces and
// stale handles.
#include <cmath>

#include "PhysicsFixture.h"

namespace lh::test {
namespace {

TEST(PhysicsBody, FallingBoxLandsOnTheGroundAndFallsAsleep) {
  PhysicsWorld world;
  addGround(world);
  BodyId box = world.createBody(bodyAt({0.0f, 3.0f, 0.0f}));
  world.createCollider(box, boxShape({0.5f, 0.5f, 0.5f}));

  stepFor(world, 0.3f);
  // Free fall covers 0.5 * 9.81 * 0.3^2 = 0.44 m in this time, more than the 0.3 m asked for.
  EXPECT_LT(world.pose(box).position.y, 3.0f - 0.3f) << "gravity pulls it down";
  EXPECT_TRUE(world.isAwake(box));

  stepFor(world, 5.0f);
  // The ground's top is at y = 0, so the centre rests one half height above it.
  EXPECT_NEAR(world.pose(box).position.y, 0.5f, 0.02f) << "rests on the top face";
  EXPECT_FALSE(world.isAwake(box));
  EXPECT_NEAR(glm::length(world.linearVelocity(box)), 0.0f, 1e-3f);
}

TEST(PhysicsBody, OneStepAdvancesExactlyTheGivenTime) {
  PhysicsWorld world;
  BodyId ball = world.createBody(bodyAt({0.0f, 10.0f, 0.0f}));
  world.createCollider(ball, sphereShape(0.5f));
  world.step(0.1f);
  // From rest, one step of 0.1 s adds 9.81 * 0.1 = 0.981 m/s.
  EXPECT_NEAR(world.linearVelocity(ball).y, -0.981f, 1e-4f);
  world.step(0.0f);  // no time passes, nothing moves
  EXPECT_NEAR(world.linearVelocity(ball).y, -0.981f, 1e-4f);
}

TEST(PhysicsBody, LinearDragScalesVelocityEachStep) {
  PhysicsWorld world;
  BodyDef def = bodyAt({0.0f, 0.0f, 0.0f});
  def.useGravity = false;
  def.linearDrag = 2.0f;
  def.linearVelocity = {10.0f, 0.0f, 0.0f};
  BodyId body = world.createBody(def);
  world.createCollider(body, sphereShape(0.5f));
  for (int i = 0; i < 60; ++i) world.step();
  // A default step is 1/120 s, so each one multiplies the speed by 1 - 2/120 and 60 of them leave
  // about 3.65 m/s. Continuous decay would leave 3.68, which the tolerance rejects.
  float expected = 10.0f * std::pow(1.0f - 2.0f / 120.0f, 60.0f);
  EXPECT_NEAR(world.linearVelocity(body).x, expected, 1e-3f);

  world.setLinearDrag(body, 1000.0f);  // more than one step can take: stops, never reverses
  world.step();
  // 1000 / 120 is about 8.3, so an unlimited factor would be -7.3 and throw the body backwards.
  EXPECT_FLOAT_EQ(world.linearVelocity(body).x, 0.0f);
}

TEST(PhysicsBody, TeleportWakesTheBodyAndSkipsInterpolation) {
  PhysicsWorld world;
  addGround(world);
  BodyId box = world.createBody(bodyAt({0.0f, 0.5f, 0.0f}));
  world.createCollider(box, boxShape({0.5f, 0.5f, 0.5f}));
  // Put to sleep by hand, so that only setPose can be what wakes it.
  world.sleep(box);
  ASSERT_FALSE(world.isAwake(box));

  world.setPose(box, Pose{{5.0f, 4.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
  EXPECT_TRUE(world.isAwake(box));
  // Factor 0 means the pose before the last step. A teleport has to overwrite that one too, or the
  // box would be drawn gliding over from its old place.
  EXPECT_EQ(world.interpolatedPose(box, 0.0f).position, glm::vec3(5.0f, 4.0f, 0.0f));
  world.step();
  Pose halfway = world.interpolatedPose(box, 0.5f);
  // Both ends of the blend now lie after the teleport, so x stays at 5 and only y falls.
  EXPECT_NEAR(halfway.position.x, 5.0f, 1e-4f);
  EXPECT_LT(halfway.position.y, 4.0f);
  EXPECT_GT(halfway.position.y, world.pose(box).position.y);
}

TEST(PhysicsBody, KinematicBodyFollowsItsTargetAndPushesDynamicBodies) {
  PhysicsWorld world;
  addGround(world);
  BodyId pusher = world.createBody(bodyAt({-3.0f, 0.5f, 0.0f}, BodyType::Kinematic));
  world.createCollider(pusher, boxShape({0.5f, 0.5f, 0.5f}));
  BodyId crate = world.createBody(bodyAt({0.0f, 0.5f, 0.0f}));
  world.createCollider(crate, boxShape({0.5f, 0.5f, 0.5f}));
  stepFor(world, 3.0f);  // the crate settles and falls asleep
  // The crate has to be asleep here, so that the push also shows a kinematic body waking what it
  // hits.
  ASSERT_FALSE(world.isAwake(crate));

  for (int i = 1; i <= 240; ++i) {
    // The target moves 4 m in 240 steps, which is 1/60 m per 1/120 s step, or 2 m/s.
    world.moveKinematic(pusher, Pose{{-3.0f + 4.0f * i / 240.0f, 0.5f, 0.0f}, {1, 0, 0, 0}});
    world.step();
  }
  EXPECT_NEAR(world.pose(pusher).position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(world.linearVelocity(pusher).x, 2.0f, 1e-3f) << "velocity from the motion";
  // The pusher ends at x = 1 with its face at 1.5, so the crate's centre belongs at 2; the margin
  // of 0.1 allows for some overlap in the contact.
  EXPECT_GT(world.pose(crate).position.x, 1.9f) << "pushed ahead of the pusher's face";
}

TEST(PhysicsBody, AKinematicBodyTurnedDynamicWeighsWhatItWasGiven) {
  PhysicsWorld world;
  BodyDef def = bodyAt({0.0f, 0.0f, 0.0f}, BodyType::Kinematic);
  def.useGravity = false;
  def.mass = 8000.0f;
  BodyId trailer = world.createBody(def);
  world.createCollider(trailer, boxShape({1.0f, 1.0f, 5.0f}));
  EXPECT_EQ(world.mass(trailer), 0.0f) << "a kinematic body has no mass to the solver";
  world.setBodyType(trailer, BodyType::Dynamic);
  // The mass from the definition is kept while the body is kinematic, although mass() reads 0
  // then.
  EXPECT_FLOAT_EQ(world.mass(trailer), 8000.0f);
  // An impulse acts at once, without a step: 800 / 8000 = 0.1 m/s.
  world.applyImpulse(trailer, {0.0f, 800.0f, 0.0f});
  EXPECT_NEAR(world.linearVelocity(trailer).y, 0.1f, 1e-4f);
}

TEST(PhysicsBody, ImpulseAtPointSpinsAndPointVelocityAddsTheSpin) {
  PhysicsWorld world;
  BodyDef def = bodyAt({0.0f, 0.0f, 0.0f});
  def.useGravity = false;
  def.angularDrag = 0.0f;
  def.mass = 2.0f;
  BodyId body = world.createBody(def);
  world.createCollider(body, boxShape({1.0f, 1.0f, 1.0f}));

  world.applyImpulseAtPoint(body, {0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f});
  // The linear part ignores where the impulse hits: 2 / mass 2 = 1 m/s.
  EXPECT_NEAR(world.linearVelocity(body).z, 1.0f, 1e-5f);
  glm::vec3 spin = world.angularVelocity(body);
  EXPECT_LT(spin.y, 0.0f) << "r x J = (1,0,0) x (0,0,2) = (0,-2,0)";
  // The velocity at a point is v + w x r. With w = (0,-k,0) and r = (1,0,0) the spin adds +k along
  // z.
  glm::vec3 atEdge = world.pointVelocity(body, {1.0f, 0.0f, 0.0f});
  EXPECT_GT(atEdge.z, 1.0f) << "the struck edge moves faster than the centre";

  world.applyForce(body, {4.0f, 0.0f, 0.0f});  // acts for one step only
  world.step();
  world.step();
  // The second step must add nothing: 4 N on 2 kg for 1/120 s is all the speed there is along x.
  EXPECT_NEAR(world.linearVelocity(body).x, 4.0f / 2.0f / 120.0f, 1e-5f);
}

TEST(PhysicsBody, CentreOfMassOffsetTipsAnUnsupportedSide) {
  PhysicsWorld world;
  addGround(world);
  // A plank balanced on a narrow post: with the mass moved to +x it tips towards +x.
  ColliderDef post = boxShape({0.1f, 0.5f, 0.5f});
  post.localPose.position = {0.0f, 0.5f, 0.0f};
  // A null body handle makes a static collider that belongs to the world. The post's top is at y =
  // 1, right under the plank's lower face.
  world.createCollider(BodyId{}, post);
  BodyId plank = world.createBody(bodyAt({0.0f, 1.1f, 0.0f}));
  world.createCollider(plank, boxShape({2.0f, 0.1f, 0.5f}));
  // The mass now sits at x = 1, far outside the post's half width of 0.1, so nothing holds it up.
  world.setCenterOfMass(plank, {1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(world.pose(plank).position.x, 0.0f, 1e-6f) << "moving the mass leaves the pose";
  EXPECT_NEAR(world.worldCenterOfMass(plank).x, 1.0f, 1e-5f);
  stepFor(world, 1.0f);
  glm::vec3 right = world.pose(plank).rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  // The plank's own x axis has dropped by more than 0.2 per metre, a tilt of over 11 degrees.
  EXPECT_LT(right.y, -0.2f);
}

TEST(PhysicsBody, StaleAndNullHandlesAreRejectedEverywhere) {
  PhysicsWorld world;
  BodyId body = world.createBody(bodyAt({0.0f, 1.0f, 0.0f}));
  ColliderId collider = world.createCollider(body, sphereShape(0.5f));
  world.setUserData(body, 7);
  world.destroyBody(body);
  // The freed slot is reused at once; the old handles must not reach the newcomer.
  BodyId newcomer = world.createBody(bodyAt({3.0f, 1.0f, 0.0f}));
  ColliderId newCollider = world.createCollider(newcomer, sphereShape(0.5f));
  // Without the shared index the stale handles would point at an empty slot, and the checks below
  // would prove nothing about the newcomer.
  ASSERT_EQ(newcomer.index, body.index);
  ASSERT_EQ(newCollider.index, collider.index);

  // Setters and destroyBody must ignore both kinds of bad handle, and userData answers 0 for them.
  for (BodyId stale : {body, BodyId{}}) {
    EXPECT_FALSE(world.isValid(stale));
    world.setPose(stale, Pose{{9.0f, 9.0f, 9.0f}, {1, 0, 0, 0}});
    world.setLinearVelocity(stale, {1.0f, 0.0f, 0.0f});
    world.setUserData(stale, 99);
    world.destroyBody(stale);
    EXPECT_EQ(world.userData(stale), 0u);
    // The null handle is left out because createCollider reads it as "static world collider" and
    // would succeed.
    if (!stale.isNull()) {
      EXPECT_TRUE(world.createCollider(stale, sphereShape(0.5f)).isNull());
    }
  }
  EXPECT_FALSE(world.isValid(collider));
  world.destroyCollider(collider);
  world.setColliderEnabled(collider, false);
  // The newcomer must show none of the values written through the old handles.
  EXPECT_TRUE(world.isValid(newcomer));
  EXPECT_TRUE(world.isValid(newCollider));
  EXPECT_TRUE(world.isColliderEnabled(newCollider));
  EXPECT_EQ(world.pose(newcomer).position, glm::vec3(3.0f, 1.0f, 0.0f));
  EXPECT_EQ(world.linearVelocity(newcomer), glm::vec3(0.0f));
  EXPECT_EQ(world.userData(newcomer), 0u);
  EXPECT_EQ(world.bodyCount(), 1);
  EXPECT_EQ(world.colliderCount(), 1);
}

TEST(PhysicsBody, UnusableDefinitionsGiveNullHandles) {
  PhysicsWorld world;
  BodyDef massless = bodyAt({0.0f, 0.0f, 0.0f});
  massless.mass = 0.0f;
  EXPECT_TRUE(world.createBody(massless).isNull());
  BodyDef nanPose = bodyAt({NAN, 0.0f, 0.0f});
  EXPECT_TRUE(world.createBody(nanPose).isNull());

  BodyId body = world.createBody(bodyAt({0.0f, 0.0f, 0.0f}));
  struct Case {
    const char* what;
    ColliderDef def;
  };
  ColliderDef flatBox = boxShape({1.0f, 0.0f, 1.0f});
  ColliderDef badLayer = boxShape({1.0f, 1.0f, 1.0f}, 32);
  ColliderDef fewPoints = defaultColliderDef(ShapeKind::ConvexHull);
  fewPoints.points = {{0, 0, 0}, {1, 0, 0}};
  // The same kind of mesh is accepted as static ground elsewhere; it is the dynamic body that
  // rules it out.
  ColliderDef meshOnBody = flatMesh(2, 4.0f);
  ColliderDef badIndex = flatMesh(2, 4.0f);
  // The mesh is copied before one index is spoiled, so the shared original stays as it was.
  auto outOfRange = std::make_shared<TriangleMesh>(*badIndex.mesh);
  outOfRange->indices[0] = 1000;
  badIndex.mesh = outOfRange;
  ColliderDef shortField = defaultColliderDef(ShapeKind::HeightField);
  shortField.heightRows = 2;
  shortField.heightColumns = 2;
  // Two rows of two columns need four heights, and only three are given.
  shortField.heights = {0.0f, 0.0f, 0.0f};
  for (const Case& c : {Case{"flat box", flatBox}, Case{"layer 32", badLayer},
                        Case{"two-point hull", fewPoints}, Case{"mesh on a body", meshOnBody}}) {
    EXPECT_TRUE(world.createCollider(body, c.def).isNull()) << c.what;
  }
  // These two are created as static colliders, so a refusal can only come from their data and not
  // from being on a body.
  EXPECT_TRUE(world.createCollider(BodyId{}, badIndex).isNull());
  EXPECT_TRUE(world.createCollider(BodyId{}, shortField).isNull());
  // A refused definition must not leave a half-made collider behind.
  EXPECT_EQ(world.colliderCount(), 0);
}

}  // namespace
}  // namespace lh::test
