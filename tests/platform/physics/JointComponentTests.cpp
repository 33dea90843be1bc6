// The joint as a content component: made once both bodies are in the world, holding them.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsComponents.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

// Runs joint components through whole engine frames instead of calling the physics world directly.
// Each test starts from a reset engine and its own PhysicsSystem; box() puts a 500 kg Rigidbody
// with a BoxCollider into the scene, and frames() advances the engine by 1/60 s at a time. The
// results are then read from the object's transform and, by joint id, from the system's world.
class JointComponent : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    physics = std::make_unique<PhysicsSystem>();
  }
  void TearDown() override {
    // The engine is reset first, while the physics system still exists; in the other order the
    // scene's components would outlive it.
    Engine::instance().reset();
    physics.reset();
  }
  GameObject& box(const char* name, glm::vec3 at, bool kinematic) {
    GameObject& object = Engine::instance().scene().createObject(name);
    object.transform().setPosition(at);
    Rigidbody& body = object.addComponent<Rigidbody>();
    body.mass = 500;
    body.isKinematic = kinematic;
    object.addComponent<BoxCollider>();
    return object;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) Engine::instance().frame(1.0 / 60);
  }
  std::unique_ptr<PhysicsSystem> physics;
};

TEST_F(JointComponent, HoldsAHangingBodyToItsAnchorAndLetsGoWhenDisabled) {
  GameObject& hook = box("Hook", {0, 10, 0}, true);
  GameObject& load = box("Load", {0, 7, 0}, false);
  ConfigurableJoint& joint = load.addComponent<ConfigurableJoint>();
  joint.connectedBody = hook.getComponent<Rigidbody>();
  // Both anchors meet at y = 8.5 (7 + 1.5 and 10 - 1.5), so the joint starts without stretch and
  // the load belongs at 7.
  joint.anchor = {0, 1.5f, 0};
  joint.connectedAnchor = {0, -1.5f, 0};
  frames(120);
  EXPECT_TRUE(physics->world().isValid(joint.joint()));
  EXPECT_NEAR(load.transform().position().y, 7, 0.05) << "held under its hook, not fallen";

  // The id is copied because setDrives() ends the joint at once, while its successor is looked for
  // only after further frames.
  const JointId first = joint.joint();
  joint.setDrives({100, 10}, {200, 20});
  EXPECT_FALSE(physics->world().isValid(first)) << "new drives: the joint is made again";
  frames(2);
  EXPECT_TRUE(physics->world().isValid(joint.joint()));
  EXPECT_NEAR(load.transform().position().y, 7, 0.05);

  joint.enabled(false);
  EXPECT_FALSE(physics->world().isValid(joint.joint()));
  // One second of free fall is about 4.9 m, which takes the load from 7 to roughly 2.
  frames(60);
  EXPECT_LT(load.transform().position().y, 4) << "let go, it falls";
}

TEST_F(JointComponent, IsDescribedForContentFiles) {
  registerPhysicsComponents(ComponentRegistry::instance());
  const ComponentType* type = ComponentRegistry::instance().find("ConfigurableJoint");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->field("connectedBody")->type, "component");
  ConfigurableJoint joint;
  // Enum fields take the value's name as text; a number must throw.
  type->field("angularXMotion")->write(joint, "Limited");
  EXPECT_EQ(joint.angularXMotion, JointMotion::Limited);
  EXPECT_ANY_THROW(type->field("angularXMotion")->write(joint, 12.5));
}

}  // namespace
}  // namespace lh
