#pragma once
// Who is where on the lanes during one step, so that every driver finds what is ahead of him: the
// vehicles of the traffic (a towed trailer still on the lane behind counts there too), and the
// things that are not on any lane but stand in one (the player's truck, a car knocked off its
// lane) as points of their outline. It also keeps the junctions: a car goes onto its way across
// only while nobody is on a way that crosses or merges with it; otherwise it waits at the end of
// its lane.
#include "platform/traffic/DriverModel.h"
#include "platform/traffic/LaneNetwork.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lh {

class TrafficNavigation;

class LaneTraffic {
 public:
  // Forgets the last step's occupants (grants at junctions are kept until `grantJunctions`).
  void clear(const LaneNetwork& network);
  // A vehicle whose front stands where `navigation` says, `length` long.
  void addVehicle(const LaneNetwork& network, const TrafficNavigation& navigation, float length,
                  float speed, float acceleration, const void* owner);
  // A point of something that stands in a lane.
  void addObstacle(const LanePlace& place, float speed, const void* owner);
  // Orders each lane's occupants; call once everything was added.
  void sort();

  // Lets vehicles near the end of their lane onto the junction ahead when no crossing stream is
  // on it; the others must stop. Vehicles already on a junction (or granted it before) keep it.
  // `vehicles` in a fixed order, so the same traffic always gets the same answers.
  struct Approach {
    const TrafficNavigation* navigation;
    float length;
    float stoppingDistance;  // metres the vehicle needs to stop comfortably
    const void* owner;
  };
  void grantJunctions(const LaneNetwork& network, const std::vector<Approach>& vehicles);
  // Whether the vehicle may go on across the junction at the end of its lane.
  bool mayCross(const void* owner) const;
  // Whether it asked and must wait at the end of its lane.
  bool waiting(const void* owner) const { return denied_.count(owner) != 0; }

  // The nearest thing ahead of the vehicle within `range` metres over its chosen way: another
  // vehicle, an obstacle, or the end of its lane when it may not go on.
  std::optional<Leader> leaderOf(const LaneNetwork& network, const TrafficNavigation& navigation,
                                 const void* owner, float range) const;
  // Whether anything occupies `lane` within `margin` metres of [rear, front].
  bool occupied(LaneId lane, float rear, float front, float margin) const;

 private:
  struct Occupant {
    float front;   // along the lane; may lie past its end (a vehicle already on the next lane)
    float length;  // 0 for an obstacle point
    float speed;
    float acceleration;
    const void* owner;
  };
  // A lane's occupants; none before the first step has gathered them.
  const std::vector<Occupant>& occupants(LaneId lane) const;
  void hold(const LaneNetwork& network, LaneId connector, const void* owner);
  // Whether no vehicle is on (or let onto) a way that crosses `connector`.
  bool free(const LaneNetwork& network, LaneId connector) const;

  std::vector<std::vector<Occupant>> lanes_;
  std::vector<LaneId> used_;
  std::unordered_map<RoadNodeId, std::vector<LaneId>> holds_;  // the ways in use at each junction
  std::unordered_map<const void*, LaneId> grants_;             // vehicle: the connector it may take
  std::unordered_set<const void*> denied_;                     // asked this step and must wait
  std::vector<LaneId> contested_;                              // ways someone waited for last step
  std::unordered_map<const void*, int> waitedSteps_;  // how long each waiting head has waited
};

}  // namespace lh
