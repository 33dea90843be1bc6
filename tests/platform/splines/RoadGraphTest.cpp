/*
 * Tests route finding on a small road graph where real kilometres, number of hops and drawn length
 * disagree about the best way. Edges are added in one drawing direction but can be driven both
 * ways, and a route's steps record which way each is taken. The tests also cover unreachable
 * nodes, ties and the input that addNode and addEdge refuse with an exception.
 */
#include "platform/splines/RoadGraph.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace lh {
namespace {

// A  --10 km--  B  --10 km--  C          The direct road A-C is one hop but 30 km; the
//  \__________________________/          detour over B is 20 km but drawn with a long bulge,
//               30 km                    so it is the longest in game units.
//  D stands alone.
struct Fixture {
  RoadGraph graph;
  RoadNodeId a, b, c, d;
  RoadEdgeId ab, bc, ac;
  Fixture() {
    a = graph.addNode("A", {0, 0, 0});
    b = graph.addNode("B", {100, 0, 0});
    c = graph.addNode("C", {200, 0, 0});
    d = graph.addNode("D", {0, 0, 500});
    // The via point at z = 200 makes this road at least 412 units long, although its ends are only
    // 100 apart.
    ab = graph.addEdge("AB", a, b, 10.0f, {{50, 0, 200}});
    bc = graph.addEdge("BC", c, b, 10.0f, {{150, 0, 200}});  // drawn from C towards B
    // Without via points the road is a straight 200 units, the shortest in the game but the
    // longest in kilometres.
    ac = graph.addEdge("AC", a, c, 30.0f);
  }
  std::vector<std::string> names(const RoadRoute& route) const {
    std::vector<std::string> result;
    for (RoadNodeId node : route.nodes) result.push_back(graph.node(node).name);
    return result;
  }
};

TEST(RoadGraph, EachMetricPicksItsOwnShortestRoute) {
  const Fixture f;
  struct Case {
    RoadMetric metric;
    std::vector<std::string> nodes;
  };
  // From A to C the kilometres are 20 over B against 30 direct, the hops 2 against 1, and the
  // drawn length over 824 units against 200.
  const Case cases[] = {
      {RoadMetric::RealKm, {"A", "B", "C"}},
      {RoadMetric::Hops, {"A", "C"}},
      {RoadMetric::GameLength, {"A", "C"}},
  };
  for (const Case& c : cases) {
    const auto route = f.graph.shortestRoute(f.a, f.c, c.metric);
    ASSERT_TRUE(route);
    EXPECT_EQ(f.names(*route), c.nodes) << static_cast<int>(c.metric);
  }
}

TEST(RoadGraph, RouteStepsRunInTheDrivingDirectionAndAddUp) {
  const Fixture f;
  const auto route = f.graph.shortestRoute(f.a, f.c, RoadMetric::RealKm);
  ASSERT_TRUE(route);
  ASSERT_EQ(route->steps.size(), 2u);
  EXPECT_EQ(route->steps[0].edge, f.ab);
  EXPECT_TRUE(route->steps[0].forward);
  EXPECT_EQ(route->steps[1].edge, f.bc);
  EXPECT_FALSE(route->steps[1].forward);  // BC was drawn from C, and is driven towards C
  EXPECT_FLOAT_EQ(route->realKm, 20.0f);
  // The drawn length doesn't depend on the driving direction, so BC counts in full although it is
  // driven backwards.
  EXPECT_NEAR(route->gameLength,
              f.graph.edge(f.ab).spline.length() + f.graph.edge(f.bc).spline.length(), 1e-3f);

  // Each step's curve starts where the previous one ended, and the route ends at C.
  glm::vec3 at = f.graph.node(f.a).position;
  // `at` holds the point reached so far. splineOf has to turn the curve round for a step that
  // isn't forward; otherwise BC would start at C and leave a gap at B.
  for (const RoadStep& step : route->steps) {
    const Spline piece = f.graph.splineOf(step);
    EXPECT_LT(glm::length(piece.positionAt(0.0f) - at), 1e-3f);
    at = piece.positionAt(1.0f);
  }
  EXPECT_LT(glm::length(at - f.graph.node(f.c).position), 1e-3f);

  // The way back is the same roads, mirrored.
  const auto back = f.graph.shortestRoute(f.c, f.a, RoadMetric::RealKm);
  ASSERT_TRUE(back);
  EXPECT_EQ(f.names(*back), (std::vector<std::string>{"C", "B", "A"}));
  // Both flags swap on the way back: BC is now driven as it was drawn, and AB against it.
  EXPECT_TRUE(back->steps[0].forward);
  EXPECT_FALSE(back->steps[1].forward);
}

TEST(RoadGraph, UnreachableAndTrivialRoutes) {
  const Fixture f;
  EXPECT_FALSE(f.graph.shortestRoute(f.a, f.d, RoadMetric::RealKm));
  // Costs are indexed by node id, and a node that can't be reached costs infinity. shortestRoute
  // reports the same case as an empty result.
  EXPECT_TRUE(
      std::isinf(f.graph.costsFrom(f.a, RoadMetric::RealKm)[static_cast<std::size_t>(f.d)]));
  // Staying in place is a found route with one node and no steps, which callers must tell apart
  // from no route at all.
  const auto stay = f.graph.shortestRoute(f.b, f.b, RoadMetric::RealKm);
  ASSERT_TRUE(stay);
  EXPECT_TRUE(stay->steps.empty());
  EXPECT_EQ(stay->nodes.size(), 1u);
  EXPECT_EQ(stay->realKm, 0.0f);
}

TEST(RoadGraph, TiesAreSettledByTheOrderRoadsWereAdded) {
  RoadGraph graph;
  const RoadNodeId from = graph.addNode("From", {0, 0, 0});
  const RoadNodeId north = graph.addNode("North", {50, 0, 50});
  const RoadNodeId south = graph.addNode("South", {50, 0, -50});
  const RoadNodeId to = graph.addNode("To", {100, 0, 0});
  graph.addEdge("ViaNorth1", from, north, 5.0f);
  graph.addEdge("ViaSouth1", from, south, 5.0f);
  graph.addEdge("ViaNorth2", north, to, 5.0f);
  graph.addEdge("ViaSouth2", south, to, 5.0f);
  // Both ways cost 10 km, so the roads added first decide. Repeating the search checks that the
  // answer doesn't change from call to call.
  for (int run = 0; run < 3; ++run) {
    const auto route = graph.shortestRoute(from, to, RoadMetric::RealKm);
    ASSERT_TRUE(route);
    EXPECT_EQ(graph.node(route->nodes[1]).name, "North");
  }
}

TEST(RoadGraph, RejectsRoadsThatCannotExist) {
  RoadGraph graph;
  const RoadNodeId a = graph.addNode("A", {0, 0, 0});
  const RoadNodeId b = graph.addNode("B", {1, 0, 0});
  EXPECT_THROW(graph.addNode("A", {5, 0, 0}), std::invalid_argument);
  EXPECT_THROW(graph.addEdge("Loop", a, a, 1.0f), std::invalid_argument);
  // The graph has just the two nodes above, so 7 is an id that belongs to no node.
  EXPECT_THROW(graph.addEdge("Nowhere", a, 7, 1.0f), std::invalid_argument);
  // NaN compares false with everything, so a plain test for km <= 0 would let it through; infinity
  // needs its own check too.
  for (float km : {0.0f, -3.0f, NAN, INFINITY}) {
    EXPECT_THROW(graph.addEdge("Bad", a, b, km), std::invalid_argument) << km;
  }
  // A refused road must leave nothing behind, so the count stays at zero after all the throws.
  EXPECT_EQ(graph.edgeCount(), 0u);
  EXPECT_EQ(graph.findNode("B"), b);
  EXPECT_FALSE(graph.findNode("Z"));
}

}  // namespace
}  // namespace lh
