// Ray casts, sphere overlap and sphere casts, with layer masks, triggers and an ignored body;
// bounds and point containment of colliders.
#include <algorithm>
#include <utility>

#include "PhysicsFixture.h"

namespace lh::test {
namespace {

// Places colliders at known positions and compares what the queries return with distances worked
// out from the shapes. QueryScene is the common layout for the ray, overlap and sphere cast tests;
// the height field, mesh and containment tests build worlds of their own. These numbers are layer
// indices: a collider stores the index itself, while a filter holds a mask in which layer n is the
// bit 1u << n.
constexpr int kRoad = 8;
constexpr int kCars = 9;

// A road slab, a car body with two colliders on different layers above it, a trigger zone and
// a wall further along x.
struct QueryScene {
  PhysicsWorld world;
  ColliderId road, carBody, carSensor, zone, wall;
  BodyId car;

  // The expected distances below follow from this layout. The road's top is y = 0, the car body
  // spans y 0.5 to 1.5 and the sensor 1.75 to 2.25. Along x the car body ends at 1, the zone spans
  // 8 to 12 and the wall 19.5 to 20.5. Moving one of them means working the expectations out
  // again.
  QueryScene() {
    road = addGround(world, kRoad);
    car = world.createBody(bodyAt({0.0f, 1.0f, 0.0f}, BodyType::Kinematic));
    carBody = world.createCollider(car, boxShape({1.0f, 0.5f, 2.0f}, kCars));
    ColliderDef sensor = boxShape({0.5f, 0.25f, 0.5f}, 0);
    sensor.localPose.position = {0.0f, 1.0f, 0.0f};
    sensor.userData = 5;
    // Despite its name the sensor is a solid collider, not a trigger, so queries with the default
    // filter find it. It sits on layer 0, unlike the car body it shares a rigid body with.
    carSensor = world.createCollider(car, sensor);
    zone = world.createCollider(BodyId{}, triggerBox({10.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}));
    ColliderDef wallDef = boxShape({0.5f, 3.0f, 5.0f}, 0);
    wallDef.localPose.position = {20.0f, 3.0f, 0.0f};
    wall = world.createCollider(BodyId{}, wallDef);
  }
};

TEST(PhysicsQuery, RayCastFindsTheNearestColliderThroughTheFilter) {
  QueryScene s;
  glm::vec3 down{0.0f, -1.0f, 0.0f};
  struct Case {
    const char* what;
    QueryFilter filter;
    ColliderId expected;
    float distance;
  };
  QueryFilter all;
  QueryFilter roadOnly{1u << kRoad};
  QueryFilter noCars{kAllLayers & ~(1u << kCars)};
  QueryFilter ignoreCar;
  ignoreCar.ignoreBody = s.car;
  // The ray starts at y = 10 and meets the sensor's top at 2.25, after 7.75 m. Masking out the
  // cars' layer changes nothing, since the sensor is on layer 0; ignoring the body removes both of
  // its colliders and lets the ray reach the road.
  for (const Case& c : {Case{"everything", all, s.carSensor, 10.0f - 2.25f},
                        Case{"road only", roadOnly, s.road, 10.0f},
                        Case{"cars masked", noCars, s.carSensor, 10.0f - 2.25f},
                        Case{"own body ignored", ignoreCar, s.road, 10.0f}}) {
    std::optional<RayHit> hit = s.world.rayCast({0.0f, 10.0f, 0.0f}, down, 50.0f, c.filter);
    ASSERT_TRUE(hit.has_value()) << c.what;
    EXPECT_EQ(hit->collider, c.expected) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f) << c.what;
    EXPECT_NEAR(hit->point.y, 10.0f - c.distance, 1e-3f) << c.what;
  }
  std::optional<RayHit> sensor = s.world.rayCast({0.0f, 10.0f, 0.0f}, down, 50.0f);
  EXPECT_EQ(sensor->body, s.car);
  EXPECT_EQ(sensor->userData, 5u);
  // Five metres down from y = 10 ends at y = 5, well above the sensor.
  EXPECT_FALSE(s.world.rayCast({0.0f, 10.0f, 0.0f}, down, 5.0f).has_value()) << "too short";
  // A direction of zero length gives no hit.
  EXPECT_FALSE(s.world.rayCast({0.0f, 10.0f, 0.0f}, {0, 0, 0}, 50.0f).has_value());
}

TEST(PhysicsQuery, RayCastSeesTriggersOnlyWhenAsked) {
  QueryScene s;
  glm::vec3 along{1.0f, 0.0f, 0.0f};
  QueryFilter withTriggers;
  withTriggers.hitTriggers = true;
  // The ray starts beyond the car, so the zone's face at x = 8 comes before the wall's at 19.5,
  // but it counts only when triggers are asked for.
  EXPECT_EQ(s.world.rayCast({3.0f, 1.0f, 0.0f}, along, 50.0f)->collider, s.wall);
  EXPECT_EQ(s.world.rayCast({3.0f, 1.0f, 0.0f}, along, 50.0f, withTriggers)->collider, s.zone);
}

TEST(PhysicsQuery, RayCastAllListsEveryCrossingNearestFirst) {
  QueryScene s;
  QueryFilter withTriggers;
  withTriggers.hitTriggers = true;
  // At y = 1 the ray passes above the road and below the sensor. It enters the car body at x = -1,
  // the zone at 8 and the wall at 19.5, which is 4, 13 and 24.5 m from its start.
  std::vector<RayHit> hits =
      s.world.rayCastAll({-5.0f, 1.0f, 0.0f}, {1, 0, 0}, 50.0f, withTriggers);
  std::vector<ColliderId> order;
  for (const RayHit& h : hits) order.push_back(h.collider);
  EXPECT_EQ(order, (std::vector<ColliderId>{s.carBody, s.zone, s.wall}));
  EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                             [](auto& a, auto& b) { return a.distance < b.distance; }));
}

TEST(PhysicsQuery, OverlapSphereFindsCollidersByLayerMask) {
  QueryScene s;
  QueryFilter withTriggers;
  withTriggers.hitTriggers = true;
  auto has = [](const std::vector<ColliderId>& list, ColliderId id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  // The sphere's centre lies inside the car body, 0.75 m below the sensor and 1 m above the road,
  // so a radius of 1.5 reaches all three.
  std::vector<ColliderId> nearCar = s.world.overlapSphere({0.0f, 1.0f, 0.0f}, 1.5f);
  EXPECT_TRUE(has(nearCar, s.carBody));
  EXPECT_TRUE(has(nearCar, s.carSensor));
  EXPECT_TRUE(has(nearCar, s.road));
  EXPECT_FALSE(has(nearCar, s.wall));
  std::vector<ColliderId> cars = s.world.overlapSphere({0.0f, 1.0f, 0.0f}, 1.5f, {1u << kCars});
  EXPECT_EQ(cars, std::vector<ColliderId>{s.carBody});
  EXPECT_TRUE(s.world.overlapSphere({10.0f, 5.0f, 0.0f}, 0.5f).empty()) << "triggers hidden";
  EXPECT_TRUE(has(s.world.overlapSphere({10.0f, 1.0f, 0.0f}, 0.5f, withTriggers), s.zone));
  s.world.setColliderEnabled(s.carSensor, false);
  // This sphere is centred in the sensor, so disabling the collider is what keeps it off the list.
  EXPECT_FALSE(has(s.world.overlapSphere({0.0f, 2.0f, 0.0f}, 0.3f), s.carSensor));
}

TEST(PhysicsQuery, SphereCastStopsWhereTheSphereFirstTouches) {
  QueryScene s;
  // The distance is how far the centre travels, while the point lies on the surface touched. The
  // centre stops at x = 19, one radius short of the face at 19.5, after 14 m. The zone on the way
  // is a trigger and does not stop it.
  std::optional<RayHit> hit = s.world.sphereCast({5.0f, 2.0f, 0.0f}, 0.5f, {1, 0, 0}, 50.0f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, s.wall);
  EXPECT_NEAR(hit->distance, 19.5f - 0.5f - 5.0f, 0.02f);
  EXPECT_NEAR(hit->point.x, 19.5f, 0.02f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
}

TEST(PhysicsQuery, RayCastFollowsAHeightField) {
  PhysicsWorld world;
  ColliderDef field = defaultColliderDef(ShapeKind::HeightField);
  field.heightRows = 3;     // along z
  field.heightColumns = 4;  // along x
  // Spacing is given along x first, then z. Four columns 2 m apart cover 6 m and three rows 1 m
  // apart cover 2 m; the local position is the field's lowest corner, not its centre, so it spans
  // x 10 to 16 and z 20 to 22.
  field.heightSpacing = {2.0f, 1.0f};
  field.heights = {0, 1, 2, 3,  //
                   0, 1, 2, 3,  //
                   0, 1, 2, 3};
  field.localPose.position = {10.0f, 5.0f, 20.0f};
  ColliderId terrain = world.createCollider(BodyId{}, field);
  ASSERT_FALSE(terrain.isNull());
  // The samples run from near one edge to near the other, on and between the columns. For x = 3,
  // halfway between heights 1 and 2, the ray must hit at 5 + 1.5 = 6.5.
  for (float x : {0.1f, 1.0f, 3.0f, 5.9f}) {
    std::optional<RayHit> hit = world.rayCast({10.0f + x, 50.0f, 21.0f}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit.has_value()) << x;
    EXPECT_NEAR(hit->point.y, 5.0f + x / 2.0f, 1e-3f) << "height rises 1 per 2 m of x";
  }
  Bounds b = world.colliderBounds(terrain);
  EXPECT_NEAR(b.min.x, 10.0f, 0.1f);
  EXPECT_NEAR(b.max.x, 16.0f, 0.1f);
  EXPECT_NEAR(b.max.z, 22.0f, 0.1f);
}

// Mesh trees are kept by their triangles and may be built ahead on a worker: every collider
// made from a mesh must still stand where its own triangles are.
TEST(PhysicsQuery, KeptMeshTreesServeEveryColliderOfTheSameTriangles) {
  PhysicsWorld world;
  const ColliderDef low = flatMesh(30, 40.0f, 0.0f);
  ColliderDef high = flatMesh(30, 40.0f, 2.0f);
  high.localPose.position = {100.0f, 0.0f, 0.0f};  // beside it and two metres up: other triangles
  world.prepareShape(low);
  world.prepareShape(low);  // asked twice: still one tree
  ColliderId first = world.createCollider(BodyId{}, low);
  ColliderId other = world.createCollider(BodyId{}, high);
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(other.isNull());
  // A miss gives -100, a height that none of the meshes has, so it cannot pass for a hit and can
  // itself be expected once a collider is gone.
  auto heightAt = [&](float x) {
    std::optional<RayHit> hit = world.rayCast({x, 10.0f, 3.0f}, {0, -1, 0}, 20.0f);
    return hit ? hit->point.y : -100.0f;
  };
  EXPECT_NEAR(heightAt(0.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(heightAt(100.0f), 2.0f, 1e-3f);

  world.destroyCollider(first);  // its region hidden...
  EXPECT_NEAR(heightAt(0.0f), -100.0f, 1e-3f);
  ColliderId again = world.createCollider(BodyId{}, low);  // ...and entered again
  // The moved definition still points to the same mesh as low; only its pose differs. Its square
  // covers x -120 to -80, clear of the other two.
  ColliderId copy = world.createCollider(BodyId{}, [&] {
    ColliderDef moved = low;
    moved.localPose.position = {-100.0f, 0.0f, 0.0f};
    return moved;
  }());
  EXPECT_NEAR(heightAt(0.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(heightAt(-100.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(heightAt(100.0f), 2.0f, 1e-3f);
  world.destroyCollider(again);
  EXPECT_NEAR(heightAt(-100.0f), 0.0f, 1e-3f) << "a shared tree outlives one of its users";
  world.destroyCollider(copy);
}

TEST(PhysicsQuery, AColliderWaitsForItsTreeAndTheWorldGoesWhileOthersBuild) {
  ColliderDef bad = flatMesh(2, 4.0f);
  // The mesh is copied before it is changed. It has 9 points, so index 999 refers to none of them.
  auto outOfRange = std::make_shared<TriangleMesh>(*bad.mesh);
  outOfRange->indices.back() = 999;
  bad.mesh = outOfRange;
  // The world is destroyed at the end of each round, when the trees for heights 2 and 3, which no
  // collider used, may still be queued or building. How far the worker has got can differ from
  // round to round.
  for (int round = 0; round < 3; ++round) {
    PhysicsWorld world;
    world.prepareShape(bad);  // ignored: the collider is rejected when it is made
    for (float y : {1.0f, 2.0f, 3.0f, 4.0f}) world.prepareShape(flatMesh(120, 100.0f, y));
    // The last tree queued is most likely still waiting: its collider builds it at once rather
    // than after the others. The first may be building on the worker: its collider waits.
    ColliderDef last = flatMesh(120, 100.0f, 4.0f);
    // This mesh is a new object with the same triangles as the one prepared at height 4. The
    // offset puts it at x 250 to 350, apart from the collider around the origin, so each ray below
    // can meet only one of them.
    last.localPose.position = {300.0f, 0.0f, 0.0f};
    ASSERT_FALSE(world.createCollider(BodyId{}, last).isNull());
    ASSERT_FALSE(world.createCollider(BodyId{}, flatMesh(120, 100.0f, 1.0f)).isNull());
    for (auto [x, y] : {std::pair{0.3f, 1.0f}, std::pair{300.3f, 4.0f}}) {
      std::optional<RayHit> hit = world.rayCast({x, 10.0f, 0.3f}, {0, -1, 0}, 20.0f);
      ASSERT_TRUE(hit.has_value()) << x;
      EXPECT_NEAR(hit->point.y, y, 1e-3f);
    }
  }
}

TEST(PhysicsQuery, BoxBoundsAndContainmentFollowTheBody) {
  PhysicsWorld world;
  BodyId body = world.createBody(bodyAt({0.0f, 0.0f, 0.0f}, BodyType::Kinematic));
  // In the body's frame the box runs from z = 0 to 10 and reaches 1 m to each side in x and y.
  ColliderDef area = triggerBox({0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 5.0f});
  ColliderId box = world.createCollider(body, area);
  // Turned a quarter about y: the box's length now lies along x.
  world.setPose(
      body, Pose{{100.0f, 0.0f, 0.0f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))});
  Bounds b = world.colliderBounds(box);
  // The turn carries +z onto +x, so the box now covers x 100 to 110 and z -1 to 1.
  EXPECT_NEAR(b.max.x - b.min.x, 10.0f, 0.1f);
  EXPECT_NEAR(b.max.z - b.min.z, 2.0f, 0.1f);
  EXPECT_TRUE(world.containsPoint(box, {108.0f, 0.0f, 0.5f}));
  // This point would be inside if the turn were ignored; the next one is outside only because y =
  // 1.5 exceeds the half height of 1.
  EXPECT_FALSE(world.containsPoint(box, {100.0f, 0.0f, 8.0f}));
  EXPECT_FALSE(world.containsPoint(box, {108.0f, 1.5f, 0.0f}));
}

}  // namespace
}  // namespace lh::test
