/*
 * Works out where and which way a truck stands in a motorway's slow lane. Both public functions
 * choose a road, an arc length on its curve and a driving direction, then hand these to laneAt,
 * which turns them into a position at road height and a yaw. They keep no state and scan all the
 * roads on each call.
 */
#include "world/RoadPose.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lh::world {
namespace {

glm::vec3 flatDirection(glm::vec3 direction) {
  direction.y = 0.0f;
  const float length = glm::length(direction);
  // A vertical or zero direction has no heading, so it falls back to +z instead of dividing by
  // zero.
  return length > 1e-6f ? direction / length : glm::vec3(0, 0, 1);
}

float yawOf(const glm::vec3& direction) {
  // Yaw 0 faces +z and yaw 90 faces +x, hence x before z.
  return glm::degrees(std::atan2(direction.x, direction.z));
}

// The slow lane at `distance` metres along the road's curve, heading along it or against it.
World::Pose laneAt(const WorldGround& ground, const lh::Spline& curve, float distance,
                   bool alongCurve) {
  const float relative = curve.relativeAtDistance(distance);
  const glm::vec3 centre = curve.positionAt(relative);
  glm::vec3 direction = flatDirection(curve.tangentAt(relative));
  if (!alongCurve) direction = -direction;
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), direction);
  // The carriageway is level across: its height is the centre line's.
  glm::vec3 position = centre + right * kDrivingLane;
  position.y = ground.onRoad(centre).y;
  return {position, yawOf(direction)};
}

// The remainder takes the short way round: 350 and 10 differ by 340, which becomes -20 and so 20.
float angleBetween(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

}  // namespace

std::optional<World::Pose> cityExitPose(const World& world, const WorldGround& ground,
                                        const World::City& city, float yaw) {
  std::optional<World::Pose> best;
  for (const World::Road& road : world.roads()) {
    if (road.from != city.name && road.to != city.name) continue;
    const lh::Spline& curve = world.spline(road);
    const bool leavesAtStart = road.from == city.name;
    // A road that ends at the city is measured from its far end and driven against its curve: at
    // 400 m long, the pose is at 375.
    const float distance = leavesAtStart ? kCityExitReach : curve.length() - kCityExitReach;
    const World::Pose pose = laneAt(ground, curve, distance, leavesAtStart);
    if (!best || angleBetween(pose.yaw, yaw) < angleBetween(best->yaw, yaw)) best = pose;
  }
  return best;
}

std::optional<World::Pose> nearestLanePose(const World& world, const WorldGround& ground,
                                           const glm::vec3& place, const glm::vec3& forward) {
  const World::Road* nearest = nullptr;
  lh::SplineNearest closest;
  closest.separation = std::numeric_limits<float>::max();
  for (const World::Road& road : world.roads()) {
    const lh::SplineNearest candidate = world.spline(road).nearest(place);
    if (candidate.separation < closest.separation) {
      closest = candidate;
      nearest = &road;
    }
  }
  if (!nearest) return std::nullopt;
  const lh::Spline& curve = world.spline(*nearest);
  const glm::vec3 along = flatDirection(curve.tangentAt(closest.relative));
  // Positive to the right of the curve: with `along` (0, 0, 1), a place 6 m towards +x gives 6.
  const float across = glm::dot(place - closest.position, glm::cross(glm::vec3(0, 1, 0), along));
  // Right of the curve's direction drives along it (right-hand traffic); on the reservation
  // itself the truck's own heading decides.
  const bool alongCurve =
      std::abs(across) > kReservationHalf ? across > 0.0f : glm::dot(forward, along) >= 0.0f;
  const float length = curve.length();
  // The half-length limits keep the lower bound from passing the upper one, which std::clamp
  // requires. On a road shorter than twice the reach both bounds become its middle.
  const float distance =
      std::clamp(closest.relative * length, std::min(kLanePoseReach, 0.5f * length),
                 std::max(length - kLanePoseReach, 0.5f * length));
  return laneAt(ground, curve, distance, alongCurve);
}

}  // namespace lh::world
