// World values are cached per transform; these cases read a child, change something above or
// around it, and read again: the second read must match the parent chain as it now stands.
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace lh {
namespace {

// The world matrix by walking the chain of local matrices, as if nothing were cached.
glm::mat4 walkedWorld(const GameObject& object) {
  // Ancestors are multiplied on from the left, nearest first, so for Item the product is Top *
  // Middle * Item, with the scene root in front. Only local matrices are read, so a stale world
  // value cannot slip into the result.
  glm::mat4 world = object.transform().localMatrix();
  for (const GameObject* at = object.parent(); at; at = at->parent())
    world = at->transform().localMatrix() * world;
  return world;
}

// The tolerance applies to each element, since two ways of multiplying the same chain may round
// differently.
bool near(const glm::mat4& a, const glm::mat4& b) {
  for (int column = 0; column < 4; ++column) {
    if (!glm::all(glm::epsilonEqual(a[column], b[column], 1e-4f))) return false;
  }
  return true;
}

// Top (turned and moved) > Middle (scaled) > Item, with a Sibling beside Middle and an Other
// object elsewhere in the scene.
struct Rig {
  // Must stay the first member: the references below are initialised in declaration order and need
  // a living scene.
  Scene scene;
  GameObject& top = scene.createObject("Top");
  GameObject& middle = top.addChild("Middle");
  GameObject& item = middle.addChild("Item");
  GameObject& sibling = top.addChild("Sibling");
  GameObject& other = scene.createObject("Other");
  // Item starts at (20, 2, 0) in the world: Middle doubles its 5 to 10 and lifts it to (0, 2, 10),
  // Top's quarter turn makes that (10, 2, 0), and Top's position adds 10 to x.
  Rig() {
    top.transform().setLocalPosition({10, 0, 0});
    top.transform().setLocalEulerAngles({0, 90, 0});
    middle.transform().setLocalPosition({0, 2, 0});
    middle.transform().setLocalScale({2, 2, 2});
    item.transform().setLocalPosition({0, 0, 5});
    other.transform().setLocalPosition({-3, 1, 4});
    other.transform().setLocalEulerAngles({30, 0, 0});
  }
};

enum class Item {
  Moves,      // its world pose changes, and its version grows
  Untouched,  // nothing above it changed: the version stays, so readers skip it
  Stays,      // re-parented in place: the same pose, whatever the version says
};

// The change runs between two reads of Item. The expected outcome defaults to Moves, so only the
// exceptions below spell it out.
struct StaleCase {
  std::string name;
  std::function<void(Rig&)> change;
  Item item = Item::Moves;
};

// GoogleTest finds this by its name and signature and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const StaleCase& c, std::ostream* out) { *out << c.name; }

class CachedTransform : public testing::TestWithParam<StaleCase> {};

TEST_P(CachedTransform, ChildReadBeforeAndAfterMatchesTheChain) {
  Rig rig;
  const Transform& item = rig.item.transform();
  const glm::mat4 before = item.localToWorldMatrix();  // fills the cache
  // Stops early if the first read is already wrong, so that a later mismatch points to the change.
  ASSERT_TRUE(near(before, walkedWorld(rig.item)));
  // Taken after the first read, so that any growth comes from the change and not from filling the
  // cache.
  const std::uint64_t versionBefore = item.worldVersion();

  GetParam().change(rig);

  const glm::mat4 expected = walkedWorld(rig.item);
  EXPECT_TRUE(near(item.localToWorldMatrix(), expected));
  EXPECT_TRUE(near(item.worldToLocalMatrix(), glm::inverse(expected)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(item.position(), glm::vec3(expected[3]), 1e-4f)));
  // Column 2 is the forward axis still carrying the scale, so it is normalised; column 3, used
  // above, is the position.
  const glm::vec3 seenForward = glm::normalize(glm::vec3(expected[2]));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(item.forward(), seenForward, 1e-4f)));
  // The lengths of the axis columns give the scale without its sign, hence the abs on the other
  // side.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(
      glm::abs(item.lossyScale()),
      glm::vec3(glm::length(glm::vec3(expected[0])), glm::length(glm::vec3(expected[1])),
                glm::length(glm::vec3(expected[2]))),
      1e-4f)));
  switch (GetParam().item) {
    case Item::Moves:
      EXPECT_FALSE(near(before, expected)) << "the case should move the item";
      EXPECT_GT(item.worldVersion(), versionBefore);
      break;
    case Item::Untouched:
      EXPECT_EQ(item.worldVersion(), versionBefore) << "nothing above the item changed";
      break;
    case Item::Stays:
      EXPECT_TRUE(near(before, expected));
      break;
  }
}

const StaleCase staleCases[] = {
    {"ParentMoved",
     [](Rig& r) {
       // Item goes from (20, 2, 0) to (23, 2, -1): under Top it is now at (1, 2, 13), which the
       // quarter turn makes (13, 2, -1) before 10 is added.
       r.middle.transform().setLocalPosition({1, 2, 3});
     }},
    {"GrandparentTurned",
     [](Rig& r) {
       r.top.transform().setLocalEulerAngles({0, 45, 10});
     }},
    {"ParentScaled",
     [](Rig& r) {
       // Uneven scale is fine for the scale comparison here because Item is not turned relative to
       // Middle, so its axes stay at right angles.
       r.middle.transform().setLocalScale({1, 3, 0.5f});
     }},
    {"GrandparentPlacedInWorld",
     [](Rig& r) {
       r.top.transform().setPosition({0, 7, -2});
     }},
    {"ParentTurnedAboutWorldAxes",
     [](Rig& r) {
       r.middle.transform().rotate({0, 30, 0}, true);
     }},
    {"ParentLooksAtAPoint",
     [](Rig& r) {
       r.middle.transform().lookAt({50, 0, 50});
     }},
    {"ReparentedKeepingLocalPose", [](Rig& r) { r.item.setParent(&r.other, false); }},
    {"ParentReparentedKeepingLocalPose", [](Rig& r) { r.middle.setParent(&r.other, false); }},
    {"ParentMovedToTheTopLevel", [](Rig& r) { r.middle.setParent(nullptr, false); }},
    {"ReparentedThenNewParentMoved",
     [](Rig& r) {
       // The first step leaves the world pose alone; the second moves Item only if it now follows
       // Other rather than Middle.
       r.item.setParent(&r.other, true);
       r.other.transform().setLocalPosition({100, 0, 0});
     }},
    {"ParentMovedTwiceBetweenReads",
     [](Rig& r) {
       // Changes at two levels with no read in between, so the next read has to pick up both.
       r.middle.transform().setLocalPosition({5, 5, 5});
       r.top.transform().setLocalScale({3, 3, 3});
     }},
    {"ParentMovedAfterAnotherChildWasRead",
     [](Rig& r) {
       (void)r.sibling.transform().position();
       // Sibling was read first, so Top's world value has been used through another child; Top's
       // move must still reach Item.
       r.top.transform().translate({0, 0, 4}, true);
     }},
    {"OwnLocalValuesChanged",
     [](Rig& r) {
       // Turning Item leaves its position where it was, so only the matrix and axis comparisons
       // can notice a stale value.
       r.item.transform().setLocalEulerAngles({0, 0, 90});
     }},
    {"SiblingMoved",
     [](Rig& r) {
       // Sibling shares Top with Item but is not above it, so Item's version must not grow.
       r.sibling.transform().setLocalPosition({9, 9, 9});
     },
     Item::Untouched},
    {"OtherObjectMoved",
     [](Rig& r) {
       r.other.transform().setPosition({1, 1, 1});
     },
     Item::Untouched},
    {"ParentSetToItsOwnPose",
     [](Rig& r) { r.middle.transform().setLocalPosition(r.middle.transform().localPosition()); },
     Item::Untouched},
    {"ReparentedKeepingWorldPose", [](Rig& r) { r.item.setParent(&r.other, true); }, Item::Stays},
};

// Case names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Transform, CachedTransform, testing::ValuesIn(staleCases),
                         [](const auto& test) { return test.param.name; });

TEST(CachedTransformCopies, ACopyFollowsItsOwnParentNotTheOriginals) {
  Rig rig;
  (void)rig.item.transform().position();
  // The original Item was read just before, so it has a cached world value at the time of copying;
  // a copy that kept using that value would report the original's place.
  GameObject& copy = instantiate(rig.middle, rig.other);
  GameObject* copiedItem = copy.find("Item");
  ASSERT_NE(copiedItem, nullptr);
  (void)copiedItem->transform().position();
  // Only the copy hangs under Other, so it must move while the original still matches its chain
  // under Top.
  rig.other.transform().setLocalPosition({0, -20, 0});
  EXPECT_TRUE(near(copiedItem->transform().localToWorldMatrix(), walkedWorld(*copiedItem)));
  EXPECT_TRUE(near(rig.item.transform().localToWorldMatrix(), walkedWorld(rig.item)));
}

}  // namespace
}  // namespace lh
