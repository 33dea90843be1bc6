/*
 * Keeps a vehicle's front as a lane and a distance along it, with the following lane already
 * picked and the last few lanes remembered. Once placed, the front is either moved on by a given
 * length or made to follow a measured point, and both cross into the following lane by the same
 * step. Points ahead or behind are read from these lanes.
 */
#include "platform/traffic/TrafficNavigation.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace lh {
namespace {

constexpr std::size_t kLanesKept = 4;

glm::vec3 lanePoint(const TrafficLane& lane, float distance) {
  return lane.path.positionAt(lane.path.relativeAtDistance(distance));
}

}  // namespace

void TrafficNavigation::place(const LaneNetwork& network, LaneId lane, float distance,
                              RandomGenerator& random) {
  lane_ = lane;
  distance_ = std::clamp(distance, 0.0f, network.lane(lane).length());
  behind_.clear();
  next_ = choose(network, lane, random);
}

// Gives -1 at a dead end. A sole way on is taken without drawing a random number.
LaneId TrafficNavigation::choose(const LaneNetwork& network, LaneId from,
                                 RandomGenerator& random) const {
  const std::vector<LaneId>& ways = network.lane(from).next;
  if (ways.empty()) return -1;
  if (ways.size() == 1) return ways.front();
  // A connector's way is the road it leads to; the road planned after the present one wins.
  const TrafficLane& here = network.lane(from);
  const auto now = std::find(plannedRoads.begin(), plannedRoads.end(), here.road);
  if (now != plannedRoads.end() && now + 1 != plannedRoads.end()) {
    for (const LaneId way : ways) {
      if (network.lane(way).toRoad == *(now + 1)) return way;
    }
  }
  return ways[static_cast<std::size_t>(random.range(0, static_cast<int>(ways.size())))];
}

// Callers make sure next_ is not -1. The length must come off before lane_ changes: 103 m on a 100
// m lane becomes 3 m on the next.
void TrafficNavigation::enterNext(const LaneNetwork& network, RandomGenerator& random) {
  distance_ -= network.lane(lane_).length();
  behind_.push_back(lane_);
  if (behind_.size() > kLanesKept) behind_.erase(behind_.begin());
  lane_ = next_;
  next_ = choose(network, lane_, random);
}

void TrafficNavigation::advance(const LaneNetwork& network, float metres, RandomGenerator& random) {
  if (lane_ < 0) return;
  distance_ += metres;
  while (distance_ > network.lane(lane_).length()) {
    if (next_ < 0) {
      distance_ = network.lane(lane_).length();
      return;
    }
    enterNext(network, random);
  }
}

void TrafficNavigation::track(const LaneNetwork& network, const glm::vec3& point,
                              RandomGenerator& random) {
  if (lane_ < 0) return;
  const auto along = [&](LaneId id, float near) {
    const TrafficLane& lane = network.lane(id);
    float d = std::clamp(near, 0.0f, lane.length());
    // Each round projects the point onto the tangent at d and shifts d by the result, closing in
    // on a curve. The result is not clamped, so a point past the lane's end shows as such.
    for (int i = 0; i < 3; ++i) {
      const float relative = lane.path.relativeAtDistance(d);
      glm::vec3 direction = lane.path.tangentAt(relative);
      direction.y = 0.0f;
      if (glm::length(direction) < 1e-6f) break;
      d += glm::dot(point - lane.path.positionAt(relative), glm::normalize(direction));
    }
    return d;
  };
  distance_ = along(lane_, distance_);
  if (distance_ >= network.lane(lane_).length() && next_ >= 0) {
    const float over = along(next_, 0.0f);
    // The lane changes only when the point also lies past the next lane's start; until then the
    // front is held at the present lane's end.
    if (over > 0.0f) {
      enterNext(network, random);
      distance_ = over;
    }
  }
  distance_ = std::clamp(distance_, 0.0f, network.lane(lane_).length());
}

float TrafficNavigation::remaining(const LaneNetwork& network) const {
  return lane_ < 0 ? 0.0f : network.lane(lane_).length() - distance_;
}

glm::vec3 TrafficNavigation::pointAt(const LaneNetwork& network, float offset) const {
  float d = distance_ + offset;
  if (d >= 0.0f) {
    const TrafficLane& lane = network.lane(lane_);
    if (d <= lane.length() || next_ < 0) return lanePoint(lane, std::min(d, lane.length()));
    return lanePoint(network.lane(next_), d - lane.length());
  }
  // d is negative here: 5 m into a lane, offset -20 gives -15, which a 40 m lane before it turns
  // into 25 m from that lane's start.
  for (auto it = behind_.rbegin(); it != behind_.rend(); ++it) {
    const TrafficLane& lane = network.lane(*it);
    d += lane.length();
    if (d >= 0.0f) return lanePoint(lane, d);
  }
  // Nothing driven that far back (just spawned): straight on behind the lane's start.
  const TrafficLane& lane = network.lane(behind_.empty() ? lane_ : behind_.front());
  const glm::vec3 start = lanePoint(lane, 0.0f);
  return start + lane.path.tangentAt(0.0f) * d;
}

}  // namespace lh
