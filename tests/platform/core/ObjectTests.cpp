/*
 * Builds small scenes of named objects and checks lookup by path, tag and type, visibility through
 * ancestors, re-parenting and destruction. Each scene is local to its test, while layer names and
 * the freeing of destroyed objects are reached through free functions. Destruction has two stages:
 * destroy hides the object from lookups and empties its Refs, and freeDestroyed releases the
 * memory later, so the tests look at both moments.
 */
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

namespace lh {
namespace {

class Marker : public Component {};

TEST(ObjectPaths, FindWalksNamesAndFindsHiddenObjects) {
  Scene scene;
  GameObject& ui = scene.createObject("UI");
  GameObject& dash = ui.addChild("DashBoard");
  GameObject& radial = dash.addChild("Fuel").addChild("Radial");
  // Hidden before the lookups, so the paths through DashBoard show that find pays no heed to
  // visibility.
  dash.setActive(false);

  EXPECT_EQ(scene.find("UI/DashBoard/Fuel/Radial"), &radial);
  EXPECT_EQ(scene.find("/UI/DashBoard"), &dash);
  EXPECT_EQ(ui.find("DashBoard/Fuel"), radial.parent());
  EXPECT_EQ(ui.find(""), &ui);
  EXPECT_EQ(scene.find("UI/Dashboard"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(scene.find("UI/DashBoard/Missing/Radial"), nullptr);
  EXPECT_EQ(radial.path(), "UI/DashBoard/Fuel/Radial");
}

TEST(ObjectPaths, TagAndTypeSearchesSkipHiddenObjectsUnlessAsked) {
  Scene scene;
  GameObject& hidden = scene.createObject("Hidden");
  hidden.tag("Player");
  hidden.addComponent<Marker>();
  // Hidden is created first and carries both the tag and the Marker, so a search that ignored
  // visibility would not settle on Shown.
  hidden.setActive(false);
  GameObject& shown = scene.createObject("Shown").addChild("Deep");
  shown.tag("Player");

  EXPECT_EQ(scene.findWithTag("Player"), &shown);
  EXPECT_EQ(scene.findGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(scene.findObjectOfType<Marker>(), nullptr);
  EXPECT_NE(scene.findObjectOfType<Marker>(true), nullptr);
}

TEST(ObjectHierarchy, ShownInHierarchyNeedsEveryAncestorShown) {
  Scene scene;
  GameObject& a = scene.createObject("A");
  GameObject& b = a.addChild("B");
  GameObject& c = b.addChild("C");
  a.setActive(false);
  // activeSelf reports the object's own flag alone, which hiding an ancestor does not touch.
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  a.setActive(true);
  b.setActive(false);
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(a.activeInHierarchy());
}

TEST(ObjectHierarchy, ReparentingKeepsWorldPoseOrLocalPose) {
  Scene scene;
  GameObject& parent = scene.createObject("Parent");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 90, 0});
  GameObject& item = scene.createObject("Item");
  item.transform().setLocalPosition({0, 0, 5});

  item.setParent(&parent);
  // World pose is kept by default. Relative to the parent the item is at (-10, 0, 5); undoing the
  // quarter turn makes its local position (-5, 0, -10).
  EXPECT_TRUE(glm::all(glm::epsilonEqual(item.transform().position(), glm::vec3(0, 0, 5), 1e-4f)));
  item.setParent(nullptr, false);
  // A null parent places the object under the scene's root, so parent() is not null here.
  EXPECT_EQ(item.parent(), &scene.root());
  item.transform().setLocalPosition({0, 0, 5});
  item.setParent(&parent, false);
  // Local pose kept: forward 5 m in a parent turned right lands 5 m to the world's right.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(item.transform().position(), glm::vec3(15, 0, 0), 1e-4f)));

  parent.setParent(&item);  // a cycle is refused
  EXPECT_EQ(parent.parent(), &scene.root());
}

TEST(ObjectLifetime, DestroyedObjectIsUnfindableAtOnceAndItsRefsReadEmpty) {
  Scene scene;
  GameObject& truck = scene.createObject("Truck");
  GameObject& head = truck.addChild("Head");
  Marker& marker = head.addComponent<Marker>();
  Ref<GameObject> truckRef = truck;
  Ref<Marker> markerRef = marker;
  Ref<Component> baseRef = markerRef;

  destroy(truck);
  EXPECT_EQ(scene.find("Truck"), nullptr);
  EXPECT_EQ(scene.find("Truck/Head"), nullptr);
  EXPECT_FALSE(truckRef);
  EXPECT_FALSE(markerRef);
  EXPECT_FALSE(baseRef);
  // From here on the plain references truck, head and marker dangle; only the Refs may still be
  // read.
  freeDestroyed();
  EXPECT_EQ(markerRef.get(), nullptr) << "reading a Ref after the memory is freed stays safe";
  EXPECT_EQ(Ref<GameObject>(truckRef).get(), nullptr);
}

TEST(ObjectLifetime, DestroyedComponentLeavesItsObject) {
  Scene scene;
  GameObject& object = scene.createObject("Object");
  Marker& marker = object.addComponent<Marker>();
  destroy(marker);
  // Lookup stops finding the component at once, while the component list is only checked after
  // freeDestroyed.
  EXPECT_EQ(object.getComponent<Marker>(), nullptr);
  freeDestroyed();
  EXPECT_TRUE(object.components().empty());
}

TEST(Layers, NamesMapToIndicesAndMasks) {
  layers::define(8, "Vehicle");
  EXPECT_EQ(layers::index("Vehicle"), 8);
  EXPECT_EQ(layers::name(5), "UI");
  EXPECT_EQ(layers::index("Nope"), -1);
  // Default is bit 0 and Vehicle bit 8, so the mask is 1 + 256 = 257. The unknown name, whose
  // index is -1, must add no bit.
  EXPECT_EQ(layers::maskOf({"Default", "Vehicle", "Nope"}), 1u | (1u << 8));
}

}  // namespace
}  // namespace lh
