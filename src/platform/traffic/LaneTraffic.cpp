#include "platform/traffic/LaneTraffic.h"

#include "platform/traffic/TrafficNavigation.h"

#include <algorithm>
#include <limits>

namespace lh {

void LaneTraffic::clear(const LaneNetwork& network) {
  if (lanes_.size() != network.size()) {
    lanes_.assign(network.size(), {});
    used_.clear();
  }
  for (const LaneId id : used_) lanes_[static_cast<std::size_t>(id)].clear();
  used_.clear();
}

void LaneTraffic::addVehicle(const LaneNetwork& network, const TrafficNavigation& navigation,
                             float length, float speed, float acceleration, const void* owner) {
  if (!navigation.placed()) return;
  auto add = [&](LaneId lane, float front) {
    std::vector<Occupant>& list = lanes_[static_cast<std::size_t>(lane)];
    if (list.empty()) used_.push_back(lane);
    list.push_back({front, length, speed, acceleration, owner});
  };
  add(navigation.lane(), navigation.distance());
  // The rear still on the lane before: followers there see it that lane's length further on.
  const LaneId before = navigation.previousLane();
  if (navigation.distance() < length && before >= 0) {
    add(before, network.lane(before).length() + navigation.distance());
  }
}

void LaneTraffic::addObstacle(const LanePlace& place, float speed, const void* owner) {
  std::vector<Occupant>& list = lanes_[static_cast<std::size_t>(place.lane)];
  if (list.empty()) used_.push_back(place.lane);
  list.push_back({place.distance, 0.0f, speed, 0.0f, owner});
}

void LaneTraffic::sort() {
  for (const LaneId id : used_) {
    std::vector<Occupant>& list = lanes_[static_cast<std::size_t>(id)];
    std::sort(list.begin(), list.end(), [](const Occupant& a, const Occupant& b) {
      return a.front - a.length < b.front - b.length;
    });
  }
}

void LaneTraffic::hold(const LaneNetwork& network, LaneId connector, const void* owner) {
  holds_[network.lane(connector).node].push_back(connector);
  grants_[owner] = connector;
}

bool LaneTraffic::free(const LaneNetwork& network, LaneId connector) const {
  const auto held = holds_.find(network.lane(connector).node);
  if (held == holds_.end()) return true;
  return std::none_of(held->second.begin(), held->second.end(),
                      [&](LaneId other) { return network.conflicts(connector, other); });
}

void LaneTraffic::grantJunctions(const LaneNetwork& network,
                                 const std::vector<Approach>& vehicles) {
  holds_.clear();
  denied_.clear();
  std::unordered_map<const void*, LaneId> kept;
  kept.swap(grants_);
  // First whoever is on a junction: he cannot stop any more.
  std::unordered_map<LaneId, const Approach*> heads;  // the first in each lane before a junction
  for (const Approach& v : vehicles) {
    const TrafficNavigation& nav = *v.navigation;
    if (!nav.placed()) continue;
    const auto granted = kept.find(v.owner);
    if (network.lane(nav.lane()).connector()) {
      hold(network, nav.lane(), v.owner);
    } else if (granted != kept.end() && nav.distance() < v.length &&
               nav.previousLane() == granted->second) {
      hold(network, granted->second, v.owner);  // the rear is still crossing
    } else if (nav.nextLane() >= 0 && network.lane(nav.nextLane()).connector()) {
      const Approach*& head = heads[nav.lane()];
      if (!head || nav.distance() > head->navigation->distance()) head = &v;
    }
  }
  // Then the heads of the queues: only they may be let on, since a grant behind a waiting car
  // would hold the junction for one who cannot reach it.
  std::vector<const Approach*> asking;
  for (const auto& [lane, head] : heads) {
    const auto granted = kept.find(head->owner);
    if (granted != kept.end() && granted->second == head->navigation->nextLane()) {
      hold(network, granted->second, head->owner);
    } else if (head->navigation->remaining(network) <= head->stoppingDistance) {
      asking.push_back(head);
    }
  }
  // Whoever has waited longest goes first, then the nearest.
  const auto waited = [&](const Approach* v) {
    const auto found = waitedSteps_.find(v->owner);
    return found == waitedSteps_.end() ? 0 : found->second;
  };
  std::sort(asking.begin(), asking.end(), [&](const Approach* a, const Approach* b) {
    if (waited(a) != waited(b)) return waited(a) > waited(b);
    const float ra = a->navigation->remaining(network), rb = b->navigation->remaining(network);
    return ra != rb ? ra < rb : a->navigation->lane() < b->navigation->lane();
  });
  std::unordered_map<const void*, int> stillWaiting;
  // While someone waits for a way across, nobody new is let onto a way that crosses his, or a
  // steady stream would keep him waiting for ever; once the junction is empty the longest waiting
  // goes. Straight on has the right of way: it flows on, and turning traffic takes its gaps.
  std::vector<LaneId> waitedFor;
  for (const Approach* v : asking) {
    const LaneId way = v->navigation->nextLane();
    const bool empty = holds_.find(network.lane(way).node) == holds_.end();
    const bool crossesAWaiter = !network.lane(way).through &&
                                std::any_of(contested_.begin(), contested_.end(), [&](LaneId c) {
                                  return c != way && network.conflicts(c, way);
                                });
    if (free(network, way) && (empty || !crossesAWaiter)) {
      hold(network, way, v->owner);
    } else {
      denied_.insert(v->owner);
      waitedFor.push_back(way);
      stillWaiting[v->owner] = waited(v) + 1;
    }
  }
  contested_.swap(waitedFor);
  waitedSteps_.swap(stillWaiting);
}

const std::vector<LaneTraffic::Occupant>& LaneTraffic::occupants(LaneId lane) const {
  static const std::vector<Occupant> none;
  if (lane < 0 || static_cast<std::size_t>(lane) >= lanes_.size()) return none;
  return lanes_[static_cast<std::size_t>(lane)];
}

bool LaneTraffic::mayCross(const void* owner) const { return grants_.count(owner) != 0; }

std::optional<Leader> LaneTraffic::leaderOf(const LaneNetwork& network,
                                            const TrafficNavigation& navigation, const void* owner,
                                            float range) const {
  if (!navigation.placed()) return std::nullopt;
  std::optional<Leader> best;
  auto consider = [&](float gap, float speed, float acceleration) {
    if (!best || gap < best->gap) best = Leader{gap, speed, acceleration};
  };
  LaneId lane = navigation.lane();
  float start = -navigation.distance();  // where this lane starts, from our front
  float from = navigation.distance();    // ahead of this along the present lane
  for (int hop = 0; hop < 4 && lane >= 0 && start < range; ++hop) {
    for (const Occupant& o : occupants(lane)) {
      if (o.owner == owner || o.front <= from) continue;
      consider(start + o.front - o.length, o.speed, o.acceleration);
    }
    const TrafficLane& here = network.lane(lane);
    const float end = start + here.length();
    if (best && best->gap < end) break;
    LaneId next = -1;
    bool stop = false;
    if (hop == 0) {
      next = navigation.nextLane();
      stop = next < 0 || denied_.count(owner) != 0;
    } else if (here.next.size() == 1) {
      next = here.next.front();
    } else {
      stop = here.next.empty();
      if (!stop) break;  // the way on is not chosen yet
    }
    if (stop) {
      consider(end - 0.5f, 0.0f, 0.0f);
      break;
    }
    lane = next;
    start = end;
    from = -std::numeric_limits<float>::infinity();
  }
  if (best && best->gap > range) return std::nullopt;
  return best;
}

bool LaneTraffic::occupied(LaneId lane, float rear, float front, float margin) const {
  for (const Occupant& o : occupants(lane)) {
    if (o.front + margin > rear && o.front - o.length - margin < front) return true;
  }
  return false;
}

}  // namespace lh
