// Step cost of the physics world in the shapes the game produces: a road mesh under a few dozen
// bodies with trigger zones and wheel rays; and our world against bare Bullet on the same load.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace lh;

// A square grid of cells * cells * 2 triangles, gently waved so contacts are not all coplanar.
ColliderDef roadMesh(int cells, float size) {
  ColliderDef def = defaultColliderDef(ShapeKind::TriangleMesh);
  TriangleMesh mesh;
  float step = size / cells;
  for (int row = 0; row <= cells; ++row) {
    for (int col = 0; col <= cells; ++col) {
      float x = -0.5f * size + col * step, z = -0.5f * size + row * step;
      mesh.points.push_back({x, 0.05f * std::sin(0.3f * x) * std::cos(0.2f * z), z});
    }
  }
  auto at = [cells](int row, int col) { return uint32_t(row * (cells + 1) + col); };
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      mesh.indices.insert(mesh.indices.end(), {at(row, col), at(row + 1, col), at(row, col + 1)});
      mesh.indices.insert(mesh.indices.end(),
                          {at(row, col + 1), at(row + 1, col), at(row + 1, col + 1)});
    }
  }
  def.mesh = std::make_shared<const TriangleMesh>(std::move(mesh));
  return def;
}

// 30 boxes (10 of them carrying a trigger, as vehicles carry sensors), 10 static trigger zones,
// a 50 000-triangle road; each step also casts 8 wheel rays. Arg: 1 marks the road as world
// geometry (the normal case), 0 lets triggers test it, to show what the filter saves.
void BM_RoadSceneStep(benchmark::State& state) {
  PhysicsWorld world;
  ColliderDef road = roadMesh(158, 400.0f);  // 158 * 158 * 2 = 49 928 triangles
  road.worldGeometry = state.range(0) != 0;
  world.createCollider(BodyId{}, road);
  std::vector<BodyId> boxes;
  for (int i = 0; i < 30; ++i) {
    BodyDef def = defaultBodyDef();
    def.pose.position = {float(i % 6) * 4.0f - 10.0f, 1.0f + 0.2f * (i % 3),
                         float(i / 6) * 5.0f - 10.0f};
    def.mass = 500.0f;
    def.allowSleep = false;  // measure the awake cost, as with traffic driving around
    BodyId box = world.createBody(def);
    ColliderDef shape = defaultColliderDef(ShapeKind::Box);
    shape.halfExtents = {1.0f, 0.75f, 2.0f};
    world.createCollider(box, shape);
    if (i < 10) {
      ColliderDef sensor = shape;
      sensor.isTrigger = true;
      sensor.halfExtents = {3.0f, 2.0f, 5.0f};
      world.createCollider(box, sensor);
    }
    boxes.push_back(box);
  }
  for (int i = 0; i < 10; ++i) {
    ColliderDef zone = defaultColliderDef(ShapeKind::Box);
    zone.isTrigger = true;
    zone.halfExtents = {4.0f, 3.0f, 4.0f};
    zone.localPose.position = {float(i) * 6.0f - 30.0f, 1.0f, 0.0f};
    world.createCollider(BodyId{}, zone);
  }
  QueryFilter wheels;
  wheels.ignoreBody = boxes[0];
  for (int i = 0; i < 240; ++i) world.step();  // settle first
  int step = 0;
  for (auto _ : state) {
    // The first box drives in a slow circle so pairs keep changing.
    float t = float(step++) / 120.0f;
    world.setLinearVelocity(boxes[0], {5.0f * std::cos(0.2f * t), 0.0f, 5.0f * std::sin(0.2f * t)});
    world.step();
    Pose p = world.pose(boxes[0]);
    for (int w = 0; w < 8; ++w) {
      glm::vec3 offset((w % 2) ? 0.9f : -0.9f, 0.0f, float(w / 2) - 1.5f);
      benchmark::DoNotOptimize(
          world.rayCast(p.position + p.rotation * offset, {0, -1, 0}, 2.0f, wheels));
    }
    benchmark::DoNotOptimize(world.triggerEvents().size());
  }
  state.SetLabel(road.worldGeometry ? "road is world geometry" : "triggers test the road");
}
BENCHMARK(BM_RoadSceneStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

constexpr int kPileBodies = 200;

void BM_PileOurWorld(benchmark::State& state) {
  PhysicsWorld world;
  ColliderDef ground = roadMesh(40, 200.0f);
  ground.worldGeometry = true;
  world.createCollider(BodyId{}, ground);
  for (int i = 0; i < kPileBodies; ++i) {
    BodyDef def = defaultBodyDef();
    def.pose.position = {float(i % 20) * 2.5f - 25.0f, 1.0f + float(i / 100) * 2.0f,
                         float((i / 20) % 5) * 2.5f};
    def.allowSleep = false;
    def.angularDrag = 0.0f;
    BodyId box = world.createBody(def);
    ColliderDef shape = defaultColliderDef(ShapeKind::Box);
    world.createCollider(box, shape);
  }
  for (int i = 0; i < 240; ++i) world.step();
  for (auto _ : state) {
    world.step();
    benchmark::DoNotOptimize(world.collisionEvents().size());
  }
}
BENCHMARK(BM_PileOurWorld)->Unit(benchmark::kMicrosecond);

// The same pile in bare Bullet: the reference our per-step bookkeeping is measured against.
void BM_PileBareBullet(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));
  ColliderDef ground = roadMesh(40, 200.0f);
  std::vector<int> indices(ground.mesh->indices.begin(), ground.mesh->indices.end());
  std::vector<glm::vec3> points = ground.mesh->points;
  btTriangleIndexVertexArray mesh(int(indices.size() / 3), indices.data(), 3 * sizeof(int),
                                  int(points.size()), &points[0].x, sizeof(glm::vec3));
  btBvhTriangleMeshShape groundShape(&mesh, true, true);
  btCollisionObject groundObject;
  groundObject.setCollisionShape(&groundShape);
  world.addCollisionObject(&groundObject, btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  btCompoundShape compound(false, 0);  // our bodies are compounds too
  compound.addChildShape(btTransform::getIdentity(), &box);
  btVector3 inertia;
  box.calculateLocalInertia(1.0f, inertia);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < kPileBodies; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &compound, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(
        btTransform(btQuaternion::getIdentity(),
                    btVector3(float(i % 20) * 2.5f - 25.0f, 1.0f + float(i / 100) * 2.0f,
                              float((i / 20) % 5) * 2.5f)));
    body->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
  }
  for (int i = 0; i < 240; ++i) world.stepSimulation(1.0f / 120.0f, 0, 1.0f / 120.0f);
  for (auto _ : state) world.stepSimulation(1.0f / 120.0f, 0, 1.0f / 120.0f);
  for (auto& body : bodies) world.removeRigidBody(body.get());
  world.removeCollisionObject(&groundObject);
}
BENCHMARK(BM_PileBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
