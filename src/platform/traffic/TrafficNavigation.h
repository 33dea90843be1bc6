#pragma once
// Where a vehicle of the traffic is on the lanes and where it goes next: its lane, how far along
// it its front has come, the lane it has chosen for after this one (chosen on arrival, so the
// driver can slow for the turn and wait at a busy junction in time) and the lanes it came from,
// which its rear and a towed trailer still stand on.
#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/traffic/LaneNetwork.h"

#include <glm/vec3.hpp>

#include <vector>

namespace lh {

class TrafficNavigation : public Component {
 public:
  // Roads to keep to at junctions, in driving order (an autodriven truck's job route); where the
  // way is not among them a turn is chosen at random.
  std::vector<RoadEdgeId> plannedRoads;

  LaneId lane() const { return lane_; }
  float distance() const { return distance_; }
  LaneId nextLane() const { return next_; }
  // The lane driven just before this one, or -1.
  LaneId previousLane() const { return behind_.empty() ? -1 : behind_.back(); }
  bool placed() const { return lane_ >= 0; }

  // Puts the front at `distance` along `lane` and chooses the way on from there.
  void place(const LaneNetwork& network, LaneId lane, float distance, RandomGenerator& random);
  // Moves the front `metres` on along the lanes, choosing the way at each lane's end. Stops at the
  // end of a lane that leads nowhere.
  void advance(const LaneNetwork& network, float metres, RandomGenerator& random);
  // Follows a vehicle that moves by itself: the front is put at the place of `lane` nearest
  // `point`, searched about the present distance (the lane changes when the front has passed its
  // end onto the chosen next lane).
  void track(const LaneNetwork& network, const glm::vec3& point, RandomGenerator& random);

  // The lane point `offset` metres ahead of the front (negative: behind it), over the chosen next
  // lane and the lanes driven before.
  glm::vec3 pointAt(const LaneNetwork& network, float offset) const;
  // Metres left on the present lane.
  float remaining(const LaneNetwork& network) const;

 private:
  LaneId choose(const LaneNetwork& network, LaneId from, RandomGenerator& random) const;
  void enterNext(const LaneNetwork& network, RandomGenerator& random);

  LaneId lane_ = -1;
  float distance_ = 0.0f;
  LaneId next_ = -1;
  std::vector<LaneId> behind_;  // most recent last, a few kept
};

}  // namespace lh
