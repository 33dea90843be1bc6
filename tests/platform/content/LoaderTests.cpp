/*
 * Runs scene files through the loader and checks the object trees that come out, or the error when
 * a file is refused. Good scenes come from the fixture folder and are built either detached,
 * straight into the engine, or over several frames. Refusals are table-driven: each row pairs a
 * scene with text its ContentError must contain, and the over-deep files are generated on the
 * spot. The engine, the component registry, the assets folder and the template cache are shared by
 * the whole process, so the Loader fixture sets them up and clears them around each test.
 */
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

#include <filesystem>
#include <fstream>

namespace lh {
namespace {

// A component with one field of each kind the fixtures use: number, text, a reference and a list
// of references. The scene files know it by the names registered in SetUp, not by its C++ members.
class Beacon : public Component {
 public:
  float range = 1;
  std::string label;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> others;
  bool sawTargetInAwake = false;
  // Records whether the reference was already resolved on waking, which can't be told from the
  // finished scene.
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
    // Empties the template cache, which outlives a test; the exact counts in
    // UnusedTemplatesAreReleased rely on that.
    resources::releaseUnused();
    // Also undoes the switch to the temporary folder made by the tests that write their own
    // scenes.
    paths::setAssetsFolder("");
  }
};

TEST_F(Loader, SceneWithInstancedPrefabOverridesAndReferencesLoadsIntoTheExpectedTree) {
  scenes::load("Fixture");
  // Fetched after the load, which replaces the running scene.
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
  // The instance's bulb has 9 from its override; the template must still have 1, or later
  // instances would inherit the change.
  EXPECT_EQ(resources::require("Lamp")->find("Bulb")->getComponent<Beacon>()->range, 1)
      << "overrides change the instance, not the template";
}

TEST_F(Loader, BuiltSceneSleepsUntilItRuns) {
  // The test owns the built scene until it is moved into the engine. The move passes on the
  // pointer and not the objects, so cab stays valid across it.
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
  // The copy's reference must lead to its own Bulb and not to the one in the template it was
  // copied from.
  EXPECT_EQ(copy->getComponent<Beacon>()->target.get(), copy->find("Bulb"));
  EXPECT_EQ(scene.find("Lamp(Clone)"), copy);
}

TEST_F(Loader, ListingNamesEveryObjectWithTagLayerShownAndComponents) {
  std::unique_ptr<Scene> scene = scenes::build("Fixture");
  // Parents come before their children and the root itself is not listed. Shown is the object's
  // own flag: Street/Left says yes although its parent Street is hidden.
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
    // FAIL records the failure and returns without throwing, so the handler below can't swallow
    // it.
    FAIL() << c.scene << " was accepted";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
    EXPECT_THAT(e.what(), ::testing::HasSubstr(".json"));
  }
}

// Locations count from 0, so /objects/0/components/0/range is a field of the first component of
// the first object. The scene's name is also the test's name and must therefore be unique and made
// of letters and digits. 1e400 is valid JSON but exceeds the largest double, about 1.8e308.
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
        BrokenCase{"NoSuchScene", "NoSuchScene.json at /: the file cannot be opened"},
        BrokenCase{"HugeNumber",
                   "HugeNumber.json at /objects/0/components/0/range: the number 1e400 is out of "
                   "range"},
        BrokenCase{"HugeCoordinate",
                   "at /objects/0/transform/position/1: the number -1e999 is out of range"},
        BrokenCase{"OverridePathNotText",
                   "at /objects/0/overrides/0/path: expected the path of an object inside the "
                   "resource as a text"},
        BrokenCase{"OverrideWithoutPath", "at /objects/0/overrides/0/path: expected the path"},
        BrokenCase{"CoordinateNotANumber", "at /objects/0/transform/position: "},
        BrokenCase{"ShownNotABoolean", "at /objects/0/shown: expected true or false"},
        BrokenCase{"LayerBeyondWholeNumbers", "at /objects/0/layer: expected a layer from 0 to 31"},
        BrokenCase{"ChildrenNotAList", "at /objects/0/children: expected an array of entries"},
        BrokenCase{"ReferenceNotText",
                   "at /objects/0/components/0/others: expected object paths as texts"}),
    [](const ::testing::TestParamInfo<BrokenCase>& test) { return std::string(test.param.scene); });

// Files too deep to walk, written for the test: each is refused while it is read or built,
// before anything recurses through it.
struct DeepCase {
  // Serves as scene name, file name and test name, so each row needs its own, even when two rows
  // generate the same text to check different parts of the message.
  const char* name;
  int levels;
  std::string (*text)(int levels);
  const char* message;
};

std::string repeated(const std::string& text, int times) {
  std::string all;
  // Reserved in one go: 30000 openings of 27 characters come to 810,000.
  all.reserve(text.size() * std::size_t(times));
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Produces a chain of objects named N ending in Leaf: 2 gives N/N/Leaf, so the chain holds one
// object more than the levels asked for. Each opening piece has its own closing bracket and brace,
// which keeps the JSON well formed and leaves depth as the only fault.
std::string nestedChildren(int levels) {
  return R"({"objects": [)" + repeated(R"({"name": "N", "children": [)", levels) +
         R"({"name": "Leaf"})" + repeated("]}", levels) + "]}";
}

// Nests empty arrays in a field's value instead of nesting objects: 2 gives the label [[]]. This
// reaches the depth limit without any children.
std::string nestedFieldValue(int levels) {
  return R"({"objects": [{"name": "X", "components": [{"component": "Beacon", "label": )" +
         std::string(std::size_t(levels), '[') + std::string(std::size_t(levels), ']') + "}]}]}";
}

class DeepFiles : public Loader, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeepFiles, AreRefusedBeforeAnyRecursion) {
  const DeepCase c = GetParam();
  const std::string folder = ::testing::TempDir() + "deep-content";
  std::filesystem::create_directories(folder + "/scenes");
  std::ofstream(folder + "/scenes/" + c.name + ".json") << c.text(c.levels);
  // Replaces the fixture folder chosen in SetUp, so the scene just written is the one found.
  paths::setAssetsFolder(folder);
  try {
    scenes::build(c.name);
    FAIL() << c.name << " was accepted";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
  }
}

// Two limits are at work. Every child level nests both an object and an array, so 40 levels make
// about 83 levels of JSON, which is under 100 and is stopped by the limit of 32 on children. The
// 30000 children and the 200 arrays both go past 100 and are stopped by the general limit.
INSTANTIATE_TEST_SUITE_P(
    Table, DeepFiles,
    ::testing::Values(
        DeepCase{"ThirtyThousandChildrenNamesThePlace", 30000, nestedChildren,
                 "/objects/0/children/0/children/0/children/0/children/0/children/0/children/0/"},
        DeepCase{"ThirtyThousandChildrenSaysWhy", 30000, nestedChildren,
                 "nested deeper than 100 levels"},
        DeepCase{"FortyChildren", 40, nestedChildren, "children nested deeper than 32 levels"},
        DeepCase{
            "DeepFieldValue", 200, nestedFieldValue,
            "at /objects/0/components/0/label/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"}),
    [](const ::testing::TestParamInfo<DeepCase>& test) { return std::string(test.param.name); });

TEST_F(Loader, TreesAsDeepAsTheLimitsAllowStillLoad) {
  const std::string folder = ::testing::TempDir() + "deep-content";
  std::filesystem::create_directories(folder + "/scenes");
  // 31 objects named N plus the leaf make 32, the deepest tree allowed, so a limit that is off by
  // one shows up here.
  std::ofstream(folder + "/scenes/Deep.json") << nestedChildren(31);
  paths::setAssetsFolder(folder);
  const std::unique_ptr<Scene> scene = scenes::build("Deep");
  std::string path = "N";
  // The path starts with one N and gains 30 more, matching the 31 in the file.
  for (int i = 1; i < 31; ++i) path += "/N";
  EXPECT_NE(scene->find(path + "/Leaf"), nullptr);
}

TEST_F(Loader, AsyncLoadProgressRisesOverFramesAndEndsAtOne) {
  // The 2 is how many entries are built per frame.
  scenes::AsyncLoad loading = scenes::loadAsync("Wide", 2);
  std::vector<float> seen;
  // Loading moves on only as frames run, so the loop drives it. The cap of 20 makes a load that
  // never finishes fail the assertion below instead of hanging.
  for (int frame = 0; frame < 20 && !loading.isDone(); ++frame) {
    Engine::instance().frame(1.0 / 60);
    seen.push_back(loading.progress());
  }
  ASSERT_TRUE(loading.isDone());
  EXPECT_TRUE(loading.error().empty());
  EXPECT_GE(seen.size(), 4u) << "six entries two at a time take several frames";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The frame before the last must still be below 1, so full progress is not reported before the
  // load is done.
  EXPECT_LT(seen[seen.size() - 2], 1.0f);
  EXPECT_EQ(seen.back(), 1.0f);
  EXPECT_EQ(Engine::instance().scene().name(), "Wide");
  EXPECT_NE(Engine::instance().scene().find("F"), nullptr);
}

TEST_F(Loader, FailedAsyncLoadKeepsTheRunningScene) {
  // A marker in the running scene: finding it afterwards proves the scene was not replaced.
  Engine::instance().scene().createObject("Still here");
  scenes::AsyncLoad loading = scenes::loadAsync("UnknownField");
  for (int frame = 0; frame < 5; ++frame) Engine::instance().frame(1.0 / 60);
  EXPECT_TRUE(loading.isDone());
  // An async load doesn't throw at its caller; the message that scenes::build would throw is read
  // from error() once it is done.
  EXPECT_THAT(loading.error(), ::testing::HasSubstr("unknown field"));
  EXPECT_NE(Engine::instance().scene().find("Still here"), nullptr);
}

TEST_F(Loader, UnusedTemplatesAreReleased) {
  {
    // While this handle lives the template counts as used and must survive the release; the
    // closing brace drops it, and the next release may free it.
    auto held = resources::require("Lamp");
    resources::releaseUnused();
    EXPECT_EQ(resources::loadedCount(), 1u);
  }
  resources::releaseUnused();
  EXPECT_EQ(resources::loadedCount(), 0u);
  // load answers a missing file with null, whereas a scene that names the same resource is
  // refused, as the MissingResource row shows.
  EXPECT_EQ(resources::load("Truck/Ghost"), nullptr)
      << "the game goes on without a missing resource";
}

}  // namespace
}  // namespace lh
