// Spline components in a scene: a piece's curve through its children, nearest points in local
// and world space (also inside the flipped frame route pieces live in), followers, baked
// control-point rotations and arrows laid along a piece.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Angles.h"
#include "platform/splines/SplineComponents.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <vector>

namespace lh {
namespace {

class SplineComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    // Registers the spline component types after the reset, before any test adds one to an object.
    registerSplineComponents(ComponentRegistry::instance());
  }
  void TearDown() override { Engine::instance().reset(); }
  Scene& scene() { return Engine::instance().scene(); }

  // Builds a piece whose control points are child objects. The order of the children is the order
  // of the curve, and the points are local to the piece, so a parent moves and turns the whole
  // curve.
  SplinePath& piece(const std::vector<glm::vec3>& points, GameObject* parent = nullptr) {
    GameObject& object = scene().createObject("Piece", parent);
    for (std::size_t i = 0; i < points.size(); ++i) {
      object.addChild("P" + std::to_string(i)).transform().setLocalPosition(points[i]);
    }
    return object.addComponent<SplinePath>();
  }
  // The route object of a job: pitched 180 degrees at (0, -2, 0).
  GameObject& flippedRoute() {
    GameObject& route = scene().createObject("NavigationPath");
    route.transform().setLocalPosition({0, -2, 0});
    // A half turn about x negates y and z, and the offset then lowers the result by 2. Local (0,
    // -2, -100) turns into (0, 2, 100) and ends up at world (0, 0, 100).
    route.transform().setLocalEulerAngles({180, 0, 0});
    return route;
  }
};

TEST_F(SplineComponentsTest, LengthAndNearestPointAlongAStraightPiece) {
  SplinePath& forward = piece({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}});
  SplinePath& reversed = piece({{0, 0, 100}, {0, 0, 50}, {0, 0, 0}});
  EXPECT_NEAR(forward.length(), 100.0f, 0.01f);
  EXPECT_NEAR(reversed.length(), 100.0f, 0.01f);
  struct Case {
    const char* what;
    glm::vec3 point;
    float relative;
  };
  // A point beyond either end is held to that end, and one beside the curve is dropped onto it:
  // (30, 5, 25) lands at z = 25, a quarter of the way.
  const Case cases[] = {
      {"start", {0, 0, 0}, 0.0f},   {"before the start", {0, 0, -40}, 0.0f},
      {"end", {0, 0, 100}, 1.0f},   {"past the end", {3, 0, 180}, 1.0f},
      {"middle", {0, 0, 50}, 0.5f}, {"off the curve", {30, 5, 25}, 0.25f},
  };
  for (const Case& c : cases) {
    // The same points are asked of both pieces, since a piece drawn the other way must read one
    // minus the forward position.
    EXPECT_NEAR(forward.relativePositionOfNearestPoint(c.point), c.relative, 0.002f) << c.what;
    EXPECT_NEAR(reversed.relativePositionOfNearestPoint(c.point), 1.0f - c.relative, 0.002f)
        << c.what << " (reversed piece)";
  }
}

TEST_F(SplineComponentsTest, NearestWorldPointIsFoundInTheFlippedRouteFrame) {
  GameObject& route = flippedRoute();
  // Local (x, -(y + 2), -z) is world (x, y, z) under the route object.
  SplinePath& path = piece({{0, -2, 0}, {0, -2, -100}, {0, -2, -200}}, &route);
  EXPECT_NEAR(path.length(), 200.0f, 0.01f);
  // The nearest place on the curve is world (0, 0, 50), and 50 of 200 units is 0.25. Treating the
  // point as local would give the start instead, as the local curve runs towards -z.
  EXPECT_NEAR(path.relativePositionOfNearestWorldPoint({4, 1, 50}), 0.25f, 0.002f);
  const glm::vec3 end = path.worldPositionAt(1.0f);
  EXPECT_NEAR(end.z, 200.0f, 0.01f);
  EXPECT_NEAR(end.y, 0.0f, 0.01f);
}

TEST_F(SplineComponentsTest, CurveFollowsItsChildrenAndSkipsHelperObjects) {
  SplinePath& path = piece({{0, 0, 0}, {0, 0, 10}});
  EXPECT_NEAR(path.length(), 10.0f, 0.01f);
  // Nothing tells the path that a child moved, so it has to notice by itself; a length kept from
  // the first call would still read 10.
  path.gameObject().child(1).transform().setLocalPosition({0, 0, 30});
  EXPECT_NEAR(path.length(), 30.0f, 0.01f);
  // A helper with a component of its own (an arrow generator, say) is not a control point.
  GameObject& helper = path.gameObject().addChild("Generator");
  // Placed far off the line, so the length would jump if it were taken as a control point.
  helper.transform().setLocalPosition({500, 0, 0});
  helper.addComponent<SplineArrowGenerator>();
  EXPECT_EQ(path.controlPoints().size(), 2u);
  EXPECT_NEAR(path.length(), 30.0f, 0.01f);
  // A plain child added after the helper still becomes the third point, so the helper is passed
  // over without ending the list.
  path.gameObject().addChild("P2").transform().setLocalPosition({0, 0, 40});
  EXPECT_NEAR(path.length(), 40.0f, 0.01f);
}

TEST_F(SplineComponentsTest, FollowerStandsOnTheCurveFacingEitherWay) {
  SplinePath& path = piece({{0, 0, 0}, {0, 0, 100}, {100, 0, 200}}, &flippedRoute());
  GameObject& icon = scene().createObject("Tractor");
  // The icon stands outside the flipped route, so the follower has to work in world space.
  SplineFollower& follower = icon.addComponent<SplineFollower>();
  follower.setSpline(&path);
  follower.setRelativePosition(0.1f);
  const glm::vec3 along = path.worldTangentAt(0.1f);
  // No frame has run since the setters, so they must place the object at once.
  EXPECT_LT(glm::distance(icon.transform().position(), path.worldPositionAt(0.1f)), 0.01f);
  EXPECT_GT(glm::dot(icon.transform().forward(), along), 0.999f);
  EXPECT_GT(icon.transform().up().y, 0.9f) << "upright even in the flipped frame";
  // Turns the object to face back along the curve; its place on the curve still comes from the
  // relative position.
  follower.setForward(false);
  EXPECT_LT(glm::dot(icon.transform().forward(), along), -0.999f);
  follower.setRelativePosition(1.5f);  // clamped to the end
  EXPECT_LT(glm::distance(icon.transform().position(), path.worldPositionAt(1.0f)), 0.01f);
}

TEST_F(SplineComponentsTest, BakingWritesTheCurveDirectionIntoThePoint) {
  SplinePath& path = piece({{0, 0, 0}, {50, 0, 50}, {100, 0, 50}}, &flippedRoute());
  // Bakes the middle point, where the curve bends, so the direction isn't simply that of a
  // straight line.
  ASSERT_TRUE(path.bakeRotation(1));
  const GameObject& point = path.gameObject().child(1);
  const glm::vec3 tangent = path.worldTangentAt(path.spline().controlPointRelative(1));
  EXPECT_GT(glm::dot(point.transform().forward(), tangent), 0.999f);
  // Up is checked in world space: the point's parents are turned over, so the baked local rotation
  // has to make up for that.
  EXPECT_GT(point.transform().up().y, 0.9f);
  // An index without a control point is refused with false, as is an object that isn't one of the
  // piece's points.
  EXPECT_FALSE(path.bakeRotation(7));
  GameObject& stranger = scene().createObject("Stranger");
  EXPECT_FALSE(path.bakeRotation(stranger));
}

TEST_F(SplineComponentsTest, ArrowsLieAlongThePieceAndTurnAroundByTheirZAngle) {
  SplinePath& path = piece({{0, -2, 0}, {0, -2, -60}, {-60, -2, -120}}, &flippedRoute());
  GameObject& generator = path.gameObject().addChild("Generator");
  GameObject& arrow = generator.addChild("Arrow");
  // The template itself stays hidden, so the arrows made from it have to be switched on, which the
  // loop below checks.
  arrow.setActive(false);
  GameObject& holder = generator.addChild("Spline Path");
  SplineArrowGenerator& arrows = holder.addComponent<SplineArrowGenerator>();
  arrows.arrowTemplate = &arrow;
  arrows.spacing = 20.0f;
  arrows.startOffset = 5.0f;
  // Spacing, offset and template are set before the input, and the arrows are read straight after
  // it without a frame in between.
  arrows.setInputSpline(&path);

  const std::vector<GameObject*> laid = arrows.arrows();
  // The first arrow lies at the start offset and the rest follow at the spacing while they still
  // fit. On the 30 unit piece further down that gives 5 and 25: (30 - 5) / 20 = 1.25, cut to 1,
  // plus 1 makes 2.
  const int expected = int((path.length() - 5.0f) / 20.0f) + 1;
  ASSERT_EQ(int(laid.size()), expected);
  for (GameObject* placed : laid) {
    EXPECT_TRUE(placed->activeInHierarchy());
    const glm::vec3 at = placed->transform().position();
    const float relative = path.relativePositionOfNearestWorldPoint(at);
    // Arrows are raised off the curve by `lift`, so their distance from it may be that much plus a
    // small error.
    EXPECT_LT(glm::distance(at, path.worldPositionAt(relative)), arrows.lift + 0.05f);
    const glm::vec3 pointing = placed->transform().up();  // an arrow points along its +y
    EXPECT_GT(glm::dot(pointing, path.worldTangentAt(relative)), 0.99f);
    glm::vec3 angles = placed->transform().localEulerAngles();
    // Writing 0 for x and y while turning z by 180 reverses the arrow only if its local rotation
    // is about z alone. Code that flips arrows this way relies on that.
    placed->transform().setLocalEulerAngles({0, 0, angles.z - 180.0f});
    EXPECT_LT(glm::dot(placed->transform().up(), path.worldTangentAt(relative)), -0.99f);
  }
  // A new input replaces the arrows instead of adding to them.
  SplinePath& shorter = piece({{0, 0, 0}, {0, 0, 30}});
  // The pointers in `laid` must not be used from here on, as the new input replaces those arrows.
  arrows.setInputSpline(&shorter);
  EXPECT_EQ(arrows.arrows().size(), 2u);
  // Counting the holder's children shows that the old arrows have left the scene tree and not just
  // the list.
  EXPECT_EQ(holder.childCount(), 2u);
}

}  // namespace
}  // namespace lh
