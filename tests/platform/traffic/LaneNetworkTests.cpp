#include <gtest/gtest.h>

#include "TrafficRig.h"

namespace lh {
namespace {

using namespace trafficrig;

TEST(LaneNetwork, EveryRoadGetsTwoLanesEachWayAndEveryLaneLeadsOn) {
  const RoadGraph graph = crossroads();
  const LaneNetwork network = lanes(graph);
  int roadLanes = 0;
  for (const TrafficLane& lane : network.lanes()) {
    if (!lane.connector()) ++roadLanes;
    EXPECT_FALSE(lane.next.empty()) << "a lane that leads nowhere strands its cars";
  }
  EXPECT_EQ(roadLanes, static_cast<int>(graph.edgeCount()) * 4);
}

TEST(LaneNetwork, LanesKeepTheirSideOfTheRoad) {
  // Right-hand traffic: driving north on x = 0, the slow lane is east of the centre line.
  World world(straight());
  const LaneNetwork& network = world.network();
  struct Case {
    bool forward;
    int index;
    float x;
  };
  for (const Case c : {Case{true, 0, 7.125f}, Case{true, 1, 3.375f}, Case{false, 0, -7.125f},
                       Case{false, 1, -3.375f}}) {
    const TrafficLane& lane = network.lane(world.laneOf("Road", c.forward, c.index));
    EXPECT_NEAR(lane.path.positionAt(0.5f).x, c.x, 0.01f);
    EXPECT_GT(lane.path.tangentAt(0.5f).z * (c.forward ? 1.0f : -1.0f), 0.99f);
  }
}

TEST(LaneNetwork, CurvesAdviseTheSpeedTheGripAllows) {
  const RoadGraph graph = crossroads();
  const LaneNetwork network = lanes(graph);
  const LaneLayout layout;
  for (const TrafficLane& lane : network.lanes()) {
    if (lane.connector() || graph.edge(lane.road).name != "Bend") continue;
    // A 300 m bend, the lane 3 to 7 m inside or outside it: sqrt(2.5 * 300) = 27 m/s, above
    // the road's 25; only the road's limit binds.
    EXPECT_FLOAT_EQ(network.advisedSpeed(static_cast<LaneId>(&lane - &network.lanes()[0]),
                                         0.5f * lane.length(), 50.0f),
                    layout.speedLimit);
  }
  // The connectors that turn at the crossroads are tight: there the speed drops.
  float slowest = layout.speedLimit;
  for (std::size_t id = 0; id < network.size(); ++id) {
    if (network.lane(static_cast<LaneId>(id)).connector()) {
      slowest = std::min(slowest, network.advisedSpeed(static_cast<LaneId>(id), 0.0f, 200.0f));
    }
  }
  EXPECT_LT(slowest, 15.0f);
}

TEST(LaneNetwork, FindsThePlaceOfAPointOnNearbyLanes) {
  World world(straight());
  const LaneNetwork& network = world.network();
  const std::vector<LanePlace> places = network.placesNear({7.0f, 0.0f, 100.0f}, 2.0f);
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].lane, world.laneOf("Road", true, 0));
  EXPECT_NEAR(places[0].lateral, -0.125f, 0.01f);
  const float start = network.lane(places[0].lane).path.positionAt(0.0f).z;
  EXPECT_NEAR(places[0].distance, 100.0f - start, 0.05f);
  // Heading south, the same point's nearest lane driven that way is on the other carriageway.
  const auto south = network.nearestAlong({-7.0f, 0.0f, 100.0f}, {0, 0, -1}, 3.0f);
  ASSERT_TRUE(south);
  EXPECT_EQ(south->lane, world.laneOf("Road", false, 0));
  EXPECT_FALSE(network.nearestAlong({7.0f, 0.0f, 100.0f}, {0, 0, -1}, 3.0f));
}

}  // namespace
}  // namespace lh
