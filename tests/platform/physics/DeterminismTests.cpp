// The same scripted inputs give bit-identical results, so replays and scenario tests can compare
// a final hash.
#include <cstring>

#include "PhysicsFixture.h"

namespace lh::test {
namespace {

uint64_t mix(uint64_t hash, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (hash ^ bits) * 1099511628211ull;  // FNV-1a step over the raw bits
}

// A pile of boxes, a trigger, a hinged flap and a pushed body; returns a hash of every pose
// and of the event stream after two simulated seconds.
uint64_t runScenario(float push) {
  PhysicsWorld world;
  addGround(world);
  std::vector<BodyId> boxes;
  for (int i = 0; i < 12; ++i) {
    BodyId box = world.createBody(bodyAt({0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)}));
    world.createCollider(box, boxShape({0.5f, 0.5f, 0.5f}));
    boxes.push_back(box);
  }
  world.createCollider(BodyId{}, triggerBox({0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}));
  BodyId flap = world.createBody(bodyAt({3.0f, 2.0f, 0.0f}));
  world.createCollider(flap, boxShape({1.0f, 0.1f, 0.5f}));
  JointDef hinge = defaultJointDef();
  hinge.body = flap;
  hinge.anchor = {-1.0f, 0.0f, 0.0f};
  hinge.connectedAnchor = {2.0f, 2.0f, 0.0f};
  hinge.angularMotion = {JointMotion::Locked, JointMotion::Locked, JointMotion::Free};
  world.createJoint(hinge);

  uint64_t hash = 1469598103934665603ull;
  for (int step = 0; step < 240; ++step) {
    if (step % 30 == 0) world.applyImpulse(boxes[step % 12], {push, 0.0f, 0.0f});
    world.step();
    hash = mix(hash, float(world.triggerEvents().size()));
    hash = mix(hash, float(world.collisionEvents().size()));
  }
  boxes.push_back(flap);
  for (BodyId body : boxes) {
    Pose p = world.pose(body);
    for (float v : {p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x,
                    p.rotation.y, p.rotation.z}) {
      hash = mix(hash, v);
    }
  }
  return hash;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameFinalHash) {
  uint64_t first = runScenario(3.0f);
  EXPECT_EQ(first, runScenario(3.0f));
  EXPECT_NE(first, runScenario(3.001f)) << "the hash does depend on the simulation";
}

}  // namespace
}  // namespace lh::test
