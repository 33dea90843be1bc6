#pragma once
// Where a truck is put on the motorways: in the slow lane of a carriageway, facing the way that
// carriageway runs, clear of the junction discs where roads meet. The start of a drive and the
// reset of a stuck truck both stand it here, so that holding the gas drives along the road.
#include "world/World.h"
#include "world/WorldGround.h"

#include <optional>

namespace lh::world {

// Distance from a road's end node to a lane pose: past the junction disc and the start of the
// barriers, so a truck put there has a straight carriageway ahead and no kerb beside it.
inline constexpr float kLanePoseReach = kJunctionReach + 30.0f;

// Where a first drive starts on the way out of a city: still on the hub's paved disc and inside
// the city's zone (the game knows which city the truck is in), the barriers a few metres ahead.
inline constexpr float kCityExitReach = 25.0f;

// The way out of `city` along the road that leaves its hub nearest to `yaw` (degrees), in the
// slow lane heading away from the city, kCityExitReach from the hub. None when no road meets the
// city.
std::optional<World::Pose> cityExitPose(const World& world, const WorldGround& ground,
                                        const World::City& city, float yaw);

// The slow-lane pose nearest to `place`: on the carriageway of the side `place` is on (the
// side `forward` points along when `place` is on the central reservation). None without roads.
std::optional<World::Pose> nearestLanePose(const World& world, const WorldGround& ground,
                                           const glm::vec3& place, const glm::vec3& forward);

}  // namespace lh::world
