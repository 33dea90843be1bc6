#pragma once
// The lanes traffic drives on: one curve per lane in world space, in its driving direction, with
// the lanes a car may continue on where it ends. Lanes along roads are cut short of the places
// where roads meet; connector lanes cross those places from every lane that arrives to the
// matching lane of every other road that leaves (and turn back at a dead end).
//
// Built from a RoadGraph and a cross-section, so it knows roads only as curves and lanes.
#include "platform/splines/RoadGraph.h"
#include "platform/splines/Spline.h"

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace lh {

using LaneId = int;

struct TrafficLane {
  Spline path;                            // world space, in driving direction
  float speedLimit = 25.0f;               // m/s
  std::vector<LaneId> next;               // where a car may go on at the end; empty: the lane ends
  RoadEdgeId road = -1;                   // the road it runs along; -1 for a connector
  RoadNodeId node = -1;                   // a connector: the place it crosses
  RoadEdgeId fromRoad = -1, toRoad = -1;  // a connector: the roads it joins
  int index = 0;                          // 0 is the slow (rightmost) lane
  bool through = false;  // a connector that runs straight on: it has the right of way
  // Speed a car may take the curve at, every kAdviceSpacing metres from the start (m/s).
  std::vector<float> advisedSpeed;
  float length() const { return path.length(); }
  bool connector() const { return road < 0; }
};

// The cross-section and rules the lanes are made from.
struct LaneLayout {
  // Lane centres from the road's centre line, to the right of the driving direction, slow lane
  // first (right-hand traffic).
  std::vector<float> laneOffsets{7.125f, 3.375f};
  float laneWidth = 3.75f;
  float junctionReach = 40.0f;  // lanes along a road stop this far from either end node
  float speedLimit = 25.0f;     // m/s along roads (90 km/h)
  float lift = 0.05f;           // above the height function
  float sampleSpacing = 8.0f;   // metres between the points a lane curve is laid through
  float lateralGrip = 2.5f;     // m/s^2 of sideways acceleration drivers accept in curves
};

// Height of the road surface at a place of the ground plane.
using RoadHeight = std::function<float(float x, float z)>;

// Where a point lies relative to one lane.
struct LanePlace {
  LaneId lane = -1;
  float distance = 0.0f;  // along the lane from its start
  float lateral = 0.0f;   // signed: positive to the right of the driving direction
};

class LaneNetwork {
 public:
  static constexpr float kAdviceSpacing = 10.0f;

  // Lanes for every road of `graph` and connectors at every node.
  static LaneNetwork fromRoads(const RoadGraph& graph, const LaneLayout& layout,
                               const RoadHeight& height);

  // Adds a lane (its advised speeds are computed here) and returns its id.
  LaneId addLane(TrafficLane lane);
  void connect(LaneId from, LaneId to);
  // Makes the spatial index; call after the last lane was added.
  void finish();

  const std::vector<TrafficLane>& lanes() const { return lanes_; }
  const TrafficLane& lane(LaneId id) const { return lanes_.at(static_cast<std::size_t>(id)); }
  std::size_t size() const { return lanes_.size(); }
  bool empty() const { return lanes_.empty(); }
  float laneWidth() const { return laneWidth_; }

  // Every lane that passes within `maxLateral` of `point` (measured in the ground plane, with at
  // most 4 m of height between), each once at its nearest place.
  std::vector<LanePlace> placesNear(const glm::vec3& point, float maxLateral) const;
  // The nearest lane place whose direction is within 60 degrees of `heading`, or nothing.
  std::optional<LanePlace> nearestAlong(const glm::vec3& point, const glm::vec3& heading,
                                        float maxLateral) const;
  // Places every `spacing` metres along every lane between rMin and rMax of `centre` (ground
  // plane distance): where the spawner may put cars.
  std::vector<LanePlace> placesBetween(const glm::vec3& centre, float rMin, float rMax,
                                       float spacing) const;
  // Whether two connectors' ways cross or merge (they come within a car's width of each other
  // somewhere, other than where both leave the same lane). A way never conflicts with itself.
  bool conflicts(LaneId a, LaneId b) const;
  // The lowest advised speed over the `ahead` metres from `distance` on `lane`.
  float advisedSpeed(LaneId lane, float distance, float ahead) const;

 private:
  struct Sample {
    LaneId lane;
    float distance;
    glm::vec3 position;
  };
  static constexpr float kCell = 24.0f;
  static constexpr float kIndexSpacing = 4.0f;
  std::int64_t cellKey(int x, int z) const;
  LanePlace project(LaneId lane, float nearDistance, const glm::vec3& point) const;

  std::vector<TrafficLane> lanes_;
  float laneWidth_ = 3.75f;
  float lateralGrip_ = 2.5f;
  std::vector<Sample> samples_;
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> grid_;
  std::unordered_map<LaneId, std::vector<LaneId>> conflicts_;  // connector: the ones it crosses
  void findConflicts();
};

}  // namespace lh
