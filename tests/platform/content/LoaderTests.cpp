#include "platform/content/ContentError.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneListing.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lh {
namespace {

class Beacon : public Component {
 public:
  float range = 1;
  std::string label;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> others;
  bool sawTargetInAwake = false;
  void awake() override { sawTargetInAwake = bool(target); }
};

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    paths::setAssetsFolder(LONGHAUL_TEST_FIXTURES "/content");
    layers::define(8, "Vehicle");
    ComponentRegistry::instance()
        .add<Beacon>("Beacon")
        .field("range", &Beacon::range)
        .field("label", &Beacon::label)
        .field("target", &Beacon::target)
        .field("others", &Beacon::others);
    Engine::instance().reset();
  }
  void TearDown() override {
    Engine::instance().reset();
    resources::releaseUnused();
    paths::setAssetsFolder("");
  }
};

TEST_F(Loader, SceneWithInstancedPrefabOverridesAndReferencesLoadsIntoTheExpectedTree) {
  scenes::load("Fixture");
  Scene* scene = &Engine::instance().scene();
  GameObject* truck = scene->find("Truck");
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->tag(), "Player");
  EXPECT_NEAR(truck->transform().position().z, 3, 1e-5);
  EXPECT_NEAR(truck->transform().eulerAngles().y, 90, 1e-3);

  Beacon* cab = truck->getComponent<Beacon>();
  ASSERT_NE(cab, nullptr);
  EXPECT_EQ(cab->range, 7.5f);
  EXPECT_EQ(cab->label, "cab");
  EXPECT_EQ(cab->target.get(), scene->find("Street/Left")) << "hidden objects are valid targets";
  EXPECT_TRUE(cab->sawTargetInAwake) << "references are resolved before anything wakes";
  EXPECT_EQ(find("Truck"), truck) << "a loading scene wakes as the running one";
  ASSERT_EQ(cab->others.size(), 2u);
  EXPECT_EQ(cab->others[0].get(), scene->find("Truck/HeadLamp"));

  GameObject* lamp = scene->find("Truck/HeadLamp");
  ASSERT_NE(lamp, nullptr) << "an instance takes the name its entry gives";
  EXPECT_EQ(layers::name(lamp->layer()), "Vehicle");
  EXPECT_EQ(lamp->getComponent<Beacon>()->target.get(), scene->find("Truck/HeadLamp/Bulb"))
      << "the prefab's own reference points into this instance";
  GameObject* bulb = scene->find("Truck/HeadLamp/Bulb");
  EXPECT_FALSE(bulb->activeSelf());
  EXPECT_EQ(bulb->getComponent<Beacon>()->range, 9);
  EXPECT_EQ(resources::require("Lamp")->find("Bulb")->getComponent<Beacon>()->range, 1)
      << "overrides change the instance, not the template";
}

TEST_F(Loader, BuiltSceneSleepsUntilItRuns) {
  std::unique_ptr<Scene> scene = scenes::build("Fixture");
  Beacon* cab = scene->find("Truck")->getComponent<Beacon>();
  EXPECT_FALSE(cab->isActiveAndEnabled());
  Engine::instance().loadScene(std::move(scene));
  EXPECT_TRUE(cab->isActiveAndEnabled());
}

TEST_F(Loader, CopyOfALoadedTreeKeepsItsInternalReferences) {
  Engine::instance().loadScene(scenes::build("Fixture"));
  Scene& scene = Engine::instance().scene();
  GameObject* copy = resources::instantiate("Lamp");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Lamp(Clone)");
  EXPECT_EQ(copy->getComponent<Beacon>()->target.get(), copy->find("Bulb"));
  EXPECT_EQ(scene.find("Lamp(Clone)"), copy);
}

TEST_F(Loader, ListingNamesEveryObjectWithTagLayerShownAndComponents) {
  std::unique_ptr<Scene> scene = scenes::build("Fixture");
  EXPECT_EQ(listObjects(scene->root()),
            "Truck  tag=Player layer=Default shown=yes [Beacon]\n"
            "Truck/HeadLamp  tag=Untagged layer=Vehicle shown=yes [Beacon]\n"
            "Truck/HeadLamp/Bulb  tag=Light layer=Default shown=no [Beacon]\n"
            "Street  tag=Untagged layer=Default shown=no []\n"
            "Street/Left  tag=Untagged layer=Default shown=yes []\n");
}

struct BrokenCase {
  const char* scene;
  const char* message;
};

class BrokenFiles : public Loader, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFiles, AreRefusedWithAMessageNamingFileLocationAndProblem) {
  const BrokenCase c = GetParam();
  try {
    scenes::build(c.scene);
    FAIL() << c.scene << " was accepted";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    EXPECT_THAT(e.what(), ::testing::HasSubstr(".json"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenFiles,
    ::testing::Values(
        BrokenCase{"BadJson", "BadJson.json at byte"},
        BrokenCase{"UnknownComponent",
                   "/objects/0/components/0/component: unknown component type 'Teleporter'"},
        BrokenCase{"UnknownField",
                   "/objects/0/components/0/brightness: unknown field 'brightness' of Beacon"},
        BrokenCase{"WrongType",
                   "/objects/0/components/0/range: expected a float value, found a text"},
        BrokenCase{"UnresolvedPath", "the path 'Nowhere/Here' leads to no object"},
        BrokenCase{"MissingResource", "Truck/Ghost.json at /: the file cannot be opened"},
        BrokenCase{"Cycle", "the resource 'Broken/Loop' instances itself"},
        BrokenCase{"UnknownLayer", "/objects/0/layer: unknown layer 'Clouds'"},
        BrokenCase{"MissingName", "/objects/0/name: expected the object's name"},
        BrokenCase{"NoSuchScene", "NoSuchScene.json at /: the file cannot be opened"}));

TEST_F(Loader, AsyncLoadProgressRisesOverFramesAndEndsAtOne) {
  scenes::AsyncLoad loading = scenes::loadAsync("Wide", 2);
  std::vector<float> seen;
  for (int frame = 0; frame < 20 && !loading.isDone(); ++frame) {
    Engine::instance().frame(1.0 / 60);
    seen.push_back(loading.progress());
  }
  ASSERT_TRUE(loading.isDone());
  EXPECT_TRUE(loading.error().empty());
  EXPECT_GE(seen.size(), 4u) << "six entries two at a time take several frames";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LT(seen[seen.size() - 2], 1.0f);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(Engine::instance().scene().name(), "Wide");
  EXPECT_NE(Engine::instance().scene().find("F"), nullptr);
}

TEST_F(Loader, FailedAsyncLoadKeepsTheRunningScene) {
  Engine::instance().scene().createObject("Still here");
  scenes::AsyncLoad loading = scenes::loadAsync("UnknownField");
  for (int frame = 0; frame < 5; ++frame) Engine::instance().frame(1.0 / 60);
  EXPECT_TRUE(loading.isDone());
  EXPECT_THAT(loading.error(), ::testing::HasSubstr("unknown field"));
  EXPECT_NE(Engine::instance().scene().find("Still here"), nullptr);
}

TEST_F(Loader, UnusedTemplatesAreReleased) {
  {
    auto held = resources::require("Lamp");
    resources::releaseUnused();
    EXPECT_EQ(resources::loadedCount(), 1u);
  }
  resources::releaseUnused();
  EXPECT_EQ(resources::loadedCount(), 0u);
  EXPECT_EQ(resources::load("Truck/Ghost"), nullptr)
      << "the game goes on without a missing resource";
}

}  // namespace
}  // namespace lh
