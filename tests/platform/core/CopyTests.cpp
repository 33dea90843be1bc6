/*
 * Tests how instantiate copies a tree of objects and how the component registry describes the
 * fields it copies. The fixture registers a Light with a number, a string, single references and a
 * list of references. The tests then build objects in a scene of their own, copy them and compare
 * both sides. A reference to something inside the copied tree must lead to its counterpart in the
 * copy, while one leading outside must stay as it is.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

class Light : public Component {
 public:
  float range = 10;
  std::string label = "lamp";
  Ref<GameObject> target;
  Ref<Light> partner;
  std::vector<Ref<GameObject>> extras;
  // Deliberately not registered in SetUp, so a test can see that unregistered state isn't copied.
  int awakeCount = 0;
  void awake() override { ++awakeCount; }
};

class CopyTest : public ::testing::Test {
 protected:
  // The registry is one shared instance that outlives the fixture, so this runs again for every
  // test and relies on repeated registration of the same type being accepted.
  void SetUp() override {
    ComponentRegistry::instance()
        .add<Light>("TestLight")
        .field("range", &Light::range)
        .field("label", &Light::label)
        .field("target", &Light::target)
        .field("partner", &Light::partner)
        .field("extras", &Light::extras);
  }
  Scene scene;
};

TEST_F(CopyTest, CopyIsNamedCloneAndRemapsReferencesInsideTheTree) {
  GameObject& outside = scene.createObject("Outside");
  GameObject& truck = scene.createObject("Truck");
  GameObject& lamp = truck.addChild("Lamp");
  GameObject& other = truck.addChild("Other");
  Light& light = lamp.addComponent<Light>();
  Light& otherLight = other.addComponent<Light>();
  light.range = 42;
  light.target = other;
  light.partner = otherLight;
  // One reference leaves the tree and one points at its root, so the list covers both outcomes.
  // The root is the easier one to miss when remapping, as it is no child of anything copied.
  light.extras = {Ref<GameObject>(outside), Ref<GameObject>(truck)};

  GameObject& copy = instantiate(truck, scene);
  EXPECT_EQ(copy.name(), "Truck(Clone)");
  EXPECT_EQ(copy.child(0).name(), "Lamp") << "only the copied root is renamed";
  // Looked up through the copy, so the pointer can't be the original's Light.
  Light* copied = copy.find("Lamp")->getComponent<Light>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->range, 42);
  EXPECT_EQ(copied->target.get(), copy.find("Other"));
  EXPECT_EQ(copied->partner.get(), copy.find("Other")->getComponent<Light>());
  EXPECT_EQ(copied->extras[0].get(), &outside) << "references outside the copy stay";
  EXPECT_EQ(copied->extras[1].get(), &copy);
  // Exactly 1 means that awake ran once on a counter that began at 0, not at a value taken from
  // the original.
  EXPECT_EQ(copied->awakeCount, 1) << "a shown copy wakes at once; unregistered state starts fresh";
  EXPECT_EQ(light.target.get(), &other) << "the original is untouched";
}

TEST_F(CopyTest, CopyPlacedAtAPoseWakesThere) {
  GameObject& parent = scene.createObject("Parent");
  parent.transform().setLocalPosition({100, 0, 0});
  GameObject& original = scene.createObject("Crate");
  // The pose is in world space although a parent is given. The quaternion takes w first, so this
  // is no rotation.
  GameObject& copy = instantiate(original, scene, {1, 2, 3}, glm::quat(1, 0, 0, 0), &parent);
  EXPECT_EQ(copy.parent(), &parent);
  EXPECT_NEAR(copy.transform().position().x, 1, 1e-4);
  // The parent stands at x = 100, so a world position of 1 needs a local one of 1 - 100 = -99.
  EXPECT_NEAR(copy.transform().localPosition().x, -99, 1e-4);
}

TEST_F(CopyTest, RegistryDescribesFieldsOnce) {
  const ComponentType* type = ComponentRegistry::instance().find("TestLight");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->field("range")->type, "float");
  // The default comes from the member initialiser in Light, which nobody has to repeat when
  // registering.
  EXPECT_EQ(type->field("range")->defaultValue, 10);
  EXPECT_EQ(type->field("target")->type, "object");
  EXPECT_EQ(type->field("partner")->type, "component");
  EXPECT_EQ(type->field("extras")->type, "object[]");

  Light light;
  // The value arrives as a double and is stored as a float; 3.5 is exact in both, so plain
  // equality works.
  type->field("range")->write(light, 3.5);
  EXPECT_EQ(light.range, 3.5f);
  EXPECT_ANY_THROW(type->field("range")->write(light, "fast"));
}

}  // namespace
}  // namespace lh
