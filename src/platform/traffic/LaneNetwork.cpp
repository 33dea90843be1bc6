/*
 * Turns a road graph into a network of drivable lanes and answers where a point lies on it. Each
 * road long enough gets lanes in both directions, cut short of its ends, and at each node
 * connectors carry arriving lanes on to leaving ones. A lane receives its advised speeds as it is
 * added, then finish() works out which connectors cross and spreads samples of the lanes over a
 * grid. The place searches read that grid and conflicts() reads the crossing table, so both depend
 * on finish() having run after the last lane and connection. Lane ids are indices into lanes_, so
 * they stay valid as it grows.
 */
#include "platform/traffic/LaneNetwork.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace lh {
namespace {

// Horizontal unit direction of `v`. A vertical or zero vector has none, so +z stands in and
// nothing is divided by zero.
glm::vec3 flat(glm::vec3 v) {
  v.y = 0.0f;
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : glm::vec3(0, 0, 1);
}

// To the right of a horizontal direction (left-handed, y up).
glm::vec3 rightOf(const glm::vec3& direction) { return glm::cross(glm::vec3(0, 1, 0), direction); }

// Ways across a junction that bend less than this run straight on (cos 30 degrees).
constexpr float kThrough = 0.866f;

struct LaneEnd {
  LaneId lane;
  RoadEdgeId road;
  int index;
};

// The lane `offset` metres right of a road's centre line, driven forward or backward, cut
// `reach` metres short of both ends.
TrafficLane roadLane(const RoadGraph& graph, RoadEdgeId road, bool forward, int index,
                     const LaneLayout& layout, const RoadHeight& height) {
  const Spline& centre = graph.edge(road).spline;
  const float length = centre.length();
  const float from = layout.junctionReach, to = length - layout.junctionReach;
  // Rounded up, so points lie at most sampleSpacing apart, and at least one step, so there are two
  // points. With a reach of 10 m and a spacing of 8 m, a 100 m road gives 80 / 8 = 10 steps and 11
  // points.
  const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / layout.sampleSpacing)));
  std::vector<glm::vec3> points;
  for (int i = 0; i <= steps; ++i) {
    const float driven = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    // `driven` counts from the end where this lane's traffic enters, so a backward lane reads the
    // centre line from its far end: on a 100 m road with a reach of 10 m it starts at 90 m and
    // ends at 10 m.
    const float relative = centre.relativeAtDistance(forward ? driven : length - driven);
    const glm::vec3 middle = centre.positionAt(relative);
    const glm::vec3 direction =
        flat(forward ? centre.tangentAt(relative) : -centre.tangentAt(relative));
    glm::vec3 place =
        middle + rightOf(direction) * layout.laneOffsets[static_cast<std::size_t>(index)];
    // The height is taken at the centre line, not under the lane, so lanes side by side lie level
    // with each other.
    place.y = height(middle.x, middle.z) + layout.lift;
    points.push_back(place);
  }
  TrafficLane lane;
  lane.path = Spline::throughPositions(points);
  lane.speedLimit = layout.speedLimit;
  lane.road = road;
  lane.index = index;
  return lane;
}

// A smooth crossing from the end of one lane to the start of another: a cubic Bezier whose
// handles run along both lanes, laid out as points for a spline.
Spline connectorPath(const TrafficLane& in, const TrafficLane& out) {
  const glm::vec3 p0 = in.path.positionAt(1.0f), p3 = out.path.positionAt(0.0f);
  const glm::vec3 d0 = flat(in.path.tangentAt(1.0f)), d3 = flat(out.path.tangentAt(0.0f));
  // The handles grow with the crossing but keep at least 8 m: ends 40 m apart give 15.2 m, while
  // ends 15 m apart would give 5.7 m and get 8 m.
  const float handle = std::max(0.38f * glm::length(p3 - p0), 8.0f);
  const glm::vec3 p1 = p0 + d0 * handle, p2 = p3 - d3 * handle;
  std::vector<glm::vec3> points;
  constexpr int kSteps = 10;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps, u = 1.0f - t;
    // At t = 0 this is p0 and at t = 1 it is p3, so the connector's points start and end exactly
    // on the two lanes it joins.
    points.push_back(u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 +
                     t * t * t * p3);
  }
  return Spline::throughPositions(points);
}

}  // namespace

LaneNetwork LaneNetwork::fromRoads(const RoadGraph& graph, const LaneLayout& layout,
                                   const RoadHeight& height) {
  LaneNetwork network;
  network.laneWidth_ = layout.laneWidth;
  // Must be set before the first addLane(), which derives the advised speeds from it.
  network.lateralGrip_ = layout.lateralGrip;
  std::map<RoadNodeId, std::vector<LaneEnd>> arriving, leaving;
  for (std::size_t e = 0; e < graph.edgeCount(); ++e) {
    const RoadEdge& edge = graph.edge(static_cast<RoadEdgeId>(e));
    // A road must have room for both cuts and one sample step. A shorter one gets no lanes, and
    // the junctions at its ends are joined as if it were not there.
    if (edge.spline.length() < 2.0f * layout.junctionReach + layout.sampleSpacing) continue;
    for (const bool forward : {true, false}) {
      for (std::size_t k = 0; k < layout.laneOffsets.size(); ++k) {
        const int index = static_cast<int>(k);
        const LaneId id = network.addLane(
            roadLane(graph, static_cast<RoadEdgeId>(e), forward, index, layout, height));
        const RoadEdgeId road = static_cast<RoadEdgeId>(e);
        // A forward lane ends at the edge's `to` node and a backward one at its `from` node;
        // leaving is the mirror of that.
        arriving[forward ? edge.to : edge.from].push_back({id, road, index});
        leaving[forward ? edge.from : edge.to].push_back({id, road, index});
      }
    }
  }
  for (const auto& [node, ins] : arriving) {
    const std::vector<LaneEnd>& outs = leaving[node];
    const RoadEdgeId arrivingRoad = ins.front().road;
    // Only the arriving road itself leads away from here, so the way on is a turn back onto it.
    const bool deadEnd = std::all_of(outs.begin(), outs.end(),
                                     [&](const LaneEnd& out) { return out.road == arrivingRoad; });
    for (const LaneEnd& in : ins) {
      for (const LaneEnd& out : outs) {
        // Lanes join only lanes of the same index. At a dead end the pair must be on one road,
        // elsewhere on two different ones. Three roads meeting with one lane each way give 3 x 2 =
        // 6 connectors.
        if (out.index != in.index || (out.road == in.road) != deadEnd) continue;
        TrafficLane connector;
        connector.path = connectorPath(network.lane(in.lane), network.lane(out.lane));
        connector.speedLimit = layout.speedLimit;
        connector.node = node;
        connector.fromRoad = in.road;
        connector.toRoad = out.road;
        connector.index = in.index;
        connector.through = glm::dot(flat(network.lane(in.lane).path.tangentAt(1.0f)),
                                     flat(network.lane(out.lane).path.tangentAt(0.0f))) > kThrough;
        const LaneId id = network.addLane(std::move(connector));
        network.connect(in.lane, id);
        network.connect(id, out.lane);
      }
    }
  }
  network.finish();
  return network;
}

// Stores the lane with a table of advised speeds, entry i standing for the stretch centred on i *
// kAdviceSpacing. The table runs past the end: with a spacing of 5 m, a 12 m lane gets entries at
// 0, 5, 10 and 15 m. Only the path and speed limit need to be set beforehand.
LaneId LaneNetwork::addLane(TrafficLane lane) {
  const float length = lane.length();
  lane.advisedSpeed.clear();
  for (float s = 0.0f; s <= length + kAdviceSpacing; s += kAdviceSpacing) {
    const float a = std::clamp(s - 0.5f * kAdviceSpacing, 0.0f, length);
    const float b = std::clamp(s + 0.5f * kAdviceSpacing, 0.0f, length);
    float speed = lane.speedLimit;
    // At the ends the window is clamped to the lane and may shrink to nothing; too short to
    // measure a bend or divide by, it keeps the speed limit.
    if (b - a > 0.5f) {
      const glm::vec3 ta = flat(lane.path.tangentAt(lane.path.relativeAtDistance(a)));
      const glm::vec3 tb = flat(lane.path.tangentAt(lane.path.relativeAtDistance(b)));
      // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
      const float turn = std::acos(std::clamp(glm::dot(ta, tb), -1.0f, 1.0f));
      const float curvature = turn / (b - a);
      // Sideways acceleration is speed squared times curvature, solved here for speed. A turn of
      // 0.1 rad over 5 m is a curvature of 0.02, so a grip of 2 m/s^2 allows sqrt(2 / 0.02) = 10
      // m/s. Nearly straight stretches skip the division.
      if (curvature > 1e-5f) speed = std::min(speed, std::sqrt(lateralGrip_ / curvature));
    }
    // However tight the bend, the advice stays at 3 m/s or more, so it never brings a car to a
    // stand.
    lane.advisedSpeed.push_back(std::max(speed, 3.0f));
  }
  lanes_.push_back(std::move(lane));
  return static_cast<LaneId>(lanes_.size() - 1);
}

void LaneNetwork::connect(LaneId from, LaneId to) {
  lanes_.at(static_cast<std::size_t>(from)).next.push_back(to);
}

// Packs x into the upper and z into the lower 32 bits, so each cell has its own key. Without the
// unsigned cast a negative z would spread its sign over x's half; x = 1, z = -1 gives 0x1FFFFFFFF.
std::int64_t LaneNetwork::cellKey(int x, int z) const {
  return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

// Compares connectors pairwise within each node, as rows of points, and notes those that come
// closer than the clearance.
void LaneNetwork::findConflicts() {
  // Two cars side by side need about 3 m between the centres of their ways.
  constexpr float kClearance = 3.0f;
  conflicts_.clear();
  std::map<RoadNodeId, std::vector<LaneId>> byNode;
  for (std::size_t id = 0; id < lanes_.size(); ++id) {
    if (lanes_[id].connector()) byNode[lanes_[id].node].push_back(static_cast<LaneId>(id));
  }
  const auto points = [&](LaneId id) {
    std::vector<glm::vec3> list;
    for (const SplineSample& s : lane(id).path.divideBySpacing(2.0f)) list.push_back(s.position);
    return list;
  };
  // The first lane that leads into `id`, or -1. Two ways without one would count as sharing a
  // source below, so connections must be made before this runs.
  const auto from = [&](LaneId id) {
    for (std::size_t l = 0; l < lanes_.size(); ++l) {
      const auto& next = lanes_[l].next;
      if (std::find(next.begin(), next.end(), id) != next.end()) return static_cast<LaneId>(l);
    }
    return LaneId{-1};
  };
  for (const auto& [node, ways] : byNode) {
    std::vector<std::vector<glm::vec3>> shapes;
    std::vector<LaneId> sources;
    for (const LaneId way : ways) {
      shapes.push_back(points(way));
      sources.push_back(from(way));
    }
    for (std::size_t i = 0; i < ways.size(); ++i) {
      for (std::size_t j = i + 1; j < ways.size(); ++j) {
        if (sources[i] == sources[j]) continue;  // leaving one lane: they follow, then part
        bool near = false;
        for (const glm::vec3& p : shapes[i]) {
          for (const glm::vec3& q : shapes[j]) near = near || glm::distance(p, q) < kClearance;
          if (near) break;
        }
        if (!near) continue;
        // Noted under both ids, so conflicts() gives the same answer whichever way round it is
        // asked.
        conflicts_[ways[i]].push_back(ways[j]);
        conflicts_[ways[j]].push_back(ways[i]);
      }
    }
  }
}

bool LaneNetwork::conflicts(LaneId a, LaneId b) const {
  if (a == b) return false;
  const auto found = conflicts_.find(a);
  return found != conflicts_.end() &&
         std::find(found->second.begin(), found->second.end(), b) != found->second.end();
}

// Rebuilds the conflicts, samples and grid from lanes_ alone, so it can be run again after lanes
// are added; until then the searches do not find the new ones.
void LaneNetwork::finish() {
  findConflicts();
  samples_.clear();
  grid_.clear();
  for (std::size_t id = 0; id < lanes_.size(); ++id) {
    const Spline& path = lanes_[id].path;
    for (float s = 0.0f; s <= path.length(); s += kIndexSpacing) {
      const glm::vec3 p = path.positionAt(path.relativeAtDistance(s));
      const auto index = static_cast<std::uint32_t>(samples_.size());
      samples_.push_back({static_cast<LaneId>(id), s, p});
      // Rounded down rather than towards zero, which would put -0.5 and 0.5 into the same cell.
      // The searches must round the same way.
      const int cx = static_cast<int>(std::floor(p.x / kCell));
      const int cz = static_cast<int>(std::floor(p.z / kCell));
      grid_[cellKey(cx, cz)].push_back(index);
    }
  }
}

// Finds the spot on the lane beside `point`, starting from a distance already close to it. The
// result is clamped to the lane, so a point beyond an end is placed at that end. Lateral is
// positive to the right and leaves out height and any distance along the lane.
LanePlace LaneNetwork::project(LaneId id, float nearDistance, const glm::vec3& point) const {
  const Spline& path = lane(id).path;
  float distance = nearDistance;
  glm::vec3 place{0.0f}, direction{0.0f, 0.0f, 1.0f};
  // Two steps along the local tangent settle within millimetres on a road's gentle curves.
  for (int i = 0; i < 2; ++i) {
    const float relative = path.relativeAtDistance(distance);
    place = path.positionAt(relative);
    direction = flat(path.tangentAt(relative));
    distance = std::clamp(distance + glm::dot(point - place, direction), 0.0f, path.length());
  }
  // The loop moved `distance` after reading `place`, so both are read once more where it settled.
  const float relative = path.relativeAtDistance(distance);
  place = path.positionAt(relative);
  direction = flat(path.tangentAt(relative));
  return {id, distance, glm::dot(point - place, rightOf(direction))};
}

std::vector<LanePlace> LaneNetwork::placesNear(const glm::vec3& point, float maxLateral) const {
  // Samples are spaced out along a lane, so the nearest one can be farther off than the lane
  // itself. The extra spacing keeps such lanes in; the exact limit is applied after projecting.
  const float reach = maxLateral + kIndexSpacing;
  const int x0 = static_cast<int>(std::floor((point.x - reach) / kCell));
  const int x1 = static_cast<int>(std::floor((point.x + reach) / kCell));
  const int z0 = static_cast<int>(std::floor((point.z - reach) / kCell));
  const int z1 = static_cast<int>(std::floor((point.z + reach) / kCell));
  std::map<LaneId, std::pair<float, float>> nearestSample;  // lane: squared distance, distance
  for (int x = x0; x <= x1; ++x) {
    for (int z = z0; z <= z1; ++z) {
      const auto cell = grid_.find(cellKey(x, z));
      if (cell == grid_.end()) continue;
      for (const std::uint32_t index : cell->second) {
        const Sample& sample = samples_[index];
        // Keeps lanes passing well above or below, as at a bridge, out of the result.
        if (std::abs(sample.position.y - point.y) > 4.0f) continue;
        const glm::vec2 d(sample.position.x - point.x, sample.position.z - point.z);
        const float squared = glm::dot(d, d);
        if (squared > reach * reach) continue;
        auto [entry, added] = nearestSample.try_emplace(sample.lane, squared, sample.distance);
        if (!added && squared < entry->second.first) entry->second = {squared, sample.distance};
      }
    }
  }
  std::vector<LanePlace> places;
  for (const auto& [id, found] : nearestSample) {
    const LanePlace place = project(id, found.second, point);
    if (std::abs(place.lateral) <= maxLateral) places.push_back(place);
  }
  return places;
}

std::optional<LanePlace> LaneNetwork::nearestAlong(const glm::vec3& point, const glm::vec3& heading,
                                                   float maxLateral) const {
  std::optional<LanePlace> best;
  for (const LanePlace& place : placesNear(point, maxLateral)) {
    const Spline& path = lane(place.lane).path;
    const glm::vec3 direction = flat(path.tangentAt(path.relativeAtDistance(place.distance)));
    // 0.5 is cos 60 degrees: lanes that point further than that from the heading, oncoming ones
    // included, are dropped.
    if (glm::dot(direction, flat(heading)) < 0.5f) continue;
    if (!best || std::abs(place.lateral) < std::abs(best->lateral)) best = place;
  }
  return best;
}

std::vector<LanePlace> LaneNetwork::placesBetween(const glm::vec3& centre, float rMin, float rMax,
                                                  float spacing) const {
  // The spacing is met in whole samples, at least one: with samples 4 m apart, 12 m takes every
  // third, at 0, 12 and 24 m along each lane.
  const int stride = std::max(1, static_cast<int>(std::round(spacing / kIndexSpacing)));
  const int x0 = static_cast<int>(std::floor((centre.x - rMax) / kCell));
  const int x1 = static_cast<int>(std::floor((centre.x + rMax) / kCell));
  const int z0 = static_cast<int>(std::floor((centre.z - rMax) / kCell));
  const int z1 = static_cast<int>(std::floor((centre.z + rMax) / kCell));
  std::vector<LanePlace> places;
  for (int x = x0; x <= x1; ++x) {
    for (int z = z0; z <= z1; ++z) {
      const auto cell = grid_.find(cellKey(x, z));
      if (cell == grid_.end()) continue;
      for (const std::uint32_t index : cell->second) {
        const Sample& sample = samples_[index];
        // Turns the distance back into the sample's number on its lane, rounding off the error of
        // summed floats. The start of a lane is number 0 and passes for any stride.
        if (static_cast<int>(std::lround(sample.distance / kIndexSpacing)) % stride != 0) continue;
        const glm::vec2 d(sample.position.x - centre.x, sample.position.z - centre.z);
        const float squared = glm::dot(d, d);
        if (squared < rMin * rMin || squared > rMax * rMax) continue;
        places.push_back({sample.lane, sample.distance, 0.0f});
      }
    }
  }
  // The grid's order depends on the hash table; sorted, the same seed spawns the same traffic.
  std::sort(places.begin(), places.end(), [](const LanePlace& a, const LanePlace& b) {
    return a.lane != b.lane ? a.lane < b.lane : a.distance < b.distance;
  });
  return places;
}

float LaneNetwork::advisedSpeed(LaneId id, float distance, float ahead) const {
  const TrafficLane& l = lane(id);
  if (l.advisedSpeed.empty()) return l.speedLimit;
  const auto last = static_cast<int>(l.advisedSpeed.size()) - 1;
  const int from = std::clamp(static_cast<int>(distance / kAdviceSpacing), 0, last);
  // One entry past the end of the stretch, so a bend just beyond it counts too. With entries 5 m
  // apart, 10 m ahead from 12 m reads entries 2 to 5. Clamping keeps the look ahead on this lane;
  // the next lane's bends are not seen.
  const int to = std::clamp(static_cast<int>((distance + ahead) / kAdviceSpacing) + 1, 0, last);
  float speed = l.speedLimit;
  for (int i = from; i <= to; ++i)
    speed = std::min(speed, l.advisedSpeed[static_cast<std::size_t>(i)]);
  return speed;
}

}  // namespace lh
