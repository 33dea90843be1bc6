#pragma once
// What a long run of traffic must never show, counted from where the cars actually stand: two
// cars (or a car and a trailer) overlapping, a car away from every lane, a car below the road
// surface (where the world is loaded). Soak sessions print it; a count above zero is a fault of
// the drivers.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace lh {

class LaneNetwork;
class PhysicsWorld;
class TrafficCar;

class TrafficHealth {
 public:
  int checks = 0;
  int mostCars = 0;
  int overlaps = 0;       // pairs of driving cars whose outlines overlapped
  int offRoad = 0;        // driving cars found more than a lane's half width from every lane
  int underGround = 0;    // driving cars whose wheels are not on a road surface (sunk or floating)
  int groundUnknown = 0;  // driving cars with no ground loaded under them, so not looked at
  int knocked = 0;        // cars the player has hit so far

  // One pass over the cars; `physics` may be null (no ground test then).
  void check(const LaneNetwork& network, const std::vector<TrafficCar*>& cars,
             const PhysicsWorld* physics);
  // The same pass spread over `slices` calls, made with slice 0, 1, ... in turn: slice 0 counts
  // the pass and looks for overlaps among all the cars, and each slice looks under and around
  // its share of them (the rays into the ground are most of a pass's cost).
  void checkSlice(const LaneNetwork& network, const std::vector<TrafficCar*>& cars,
                  const PhysicsWorld* physics, int slice, int slices);
  // "Traffic: 30 cars at most, 0 overlaps, 0 off road, 0 under ground (2 where no ground is
  // loaded), 1 knocked (720 checks)"
  std::string describe() const;

 private:
  // The pass itself, the knocked cars and the overlaps among all of `cars`.
  void countPass(const std::vector<TrafficCar*>& cars);
  std::vector<Ref<GameObject>> counted_;  // the knocked cars already counted
};

}  // namespace lh
