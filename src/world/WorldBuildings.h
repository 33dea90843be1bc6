#pragma once
// The look of a city's buildings: not part of the game's API (the world builder's cities use it).
#include "world/WorldBuilding.h"

#include <random>

namespace lh::world::detail {

// One building on the plot centred on `base` (ground level), `footprint` metres wide (x) and
// deep (z) in the frame turned by `yaw`, of about `floors` storeys: a shop front on the ground
// floor, rows of windows between pilasters above, and a flat roof with its parapet and plant or
// a hipped roof on low houses. Massing, colours and details are drawn from `random`.
void addCityBuilding(RegionMeshes& meshes, const glm::vec3& base, float yaw, glm::vec2 footprint,
                     int floors, std::mt19937& random);

}  // namespace lh::world::detail
