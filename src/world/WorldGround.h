#pragma once
// The shape of the land: gentle hills everywhere, steeper ones towards the Alps, a level plateau
// around every city and a smaller one around every junction, and the ground drawn flat under
// every road and junction so that the road surface never sinks into a hillside. Roads themselves
// follow the hills' long waves only, so their gradients stay those of a motorway (a few percent),
// and the level has no step anywhere: where two plateaus overlap it passes from one to the other
// across the line halfway between them.
//
// Deterministic: the same description gives the same ground on every device, and the route
// pieces written into the resource "Navigation" sit on exactly this road surface.
#include "platform/content/MeshShapes.h"
#include "world/World.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace lh::world {

// Cross-section of a motorway in metres from its centre line: a central reservation, two lanes
// and a hard shoulder each way.
inline constexpr float kReservationHalf = 1.5f;
inline constexpr float kLaneWidth = 3.75f;
inline constexpr float kShoulder = 2.5f;
inline constexpr float kCarriagewayEdge = kReservationHalf + 2.0f * kLaneWidth + kShoulder;
// Centre of the slow lane, where a route runs: right-hand traffic.
inline constexpr float kDrivingLane = kReservationHalf + 1.5f * kLaneWidth;
// Where roads meet (junctions and city hubs) a paved disc of this radius joins them; road
// markings, barriers and route pieces stop at kJunctionReach from the node.
inline constexpr float kJunctionDisc = 48.0f;
inline constexpr float kJunctionReach = 40.0f;
// A city's yard, streets and blocks stand within this radius of its hub, all at the hub's level.
inline constexpr float kCityStreets = 450.0f;
// The road surface stands this far above the level the ground is shaped from.
inline constexpr float kRoadLift = 0.05f;

class WorldGround {
 public:
  explicit WorldGround(const World& world);

  // The level roads follow at (x, z): long hills, levelled around cities.
  float roadLevel(float x, float z) const;
  // The terrain's height at (x, z): roadLevel plus shorter hills, drawn down to the road under
  // and beside roads and junction discs.
  float height(float x, float z) const;
  // Distance in the ground plane to the nearest road edge or junction disc (0 on the road).
  float distanceToRoad(float x, float z) const;
  // A point of the road surface above (x, z) of a centre-line place.
  glm::vec3 onRoad(const glm::vec3& place) const;

  // The ground's extent: every place of the world with a margin of countryside.
  glm::vec2 minimum() const { return min_; }
  glm::vec2 maximum() const { return max_; }

  lh::HeightFunction heightFunction() const;

 private:
  // The road level at a centre-line sample and the next, kept: the ground is drawn towards it
  // at every point beside the road, and working it out there each time made up most of the
  // world's build.
  struct Segment {
    glm::vec2 a, b;
    float levelA, levelB;
  };
  struct Disc {
    glm::vec2 centre;
    float radius;
    float level;
  };
  // A place the road level is drawn flat around: fully within `flat` metres, not at all beyond
  // `reach`.
  struct Plateau {
    glm::vec2 centre;
    float level;
    float flat, reach;
  };
  struct Nearest {
    float distance;  // to the road's centre line or the disc's centre
    glm::vec2 place;
    float halfWidth;  // of the road or the disc
  };
  Nearest nearest(glm::vec2 point) const;
  void index(std::size_t item, glm::vec2 low, glm::vec2 high);
  // How much the cities' plateaus flatten the land at `point`: 1 on a plateau, 0 far away.
  float cityWeight(glm::vec2 point) const;
  // `base` drawn towards the plateaus' levels at `point`; plateaus nearer than another by
  // `handover` metres or more have it to themselves.
  static float levelled(const std::vector<Plateau>& plateaus, float handover, glm::vec2 point,
                        float base);

  lh::HeightFunction longHills_, shortHills_;
  std::vector<Plateau> cities_;     // at the hills' level of each hub
  std::vector<Plateau> junctions_;  // at the cities' levelled land of each junction
  std::vector<Segment> segments_;
  std::vector<Disc> discs_;  // stored as items segments_.size() + i
  glm::vec2 min_{0.0f}, max_{0.0f};
  glm::ivec2 cells_{1, 1};
  std::vector<std::vector<std::uint32_t>> grid_;
};

}  // namespace lh::world
