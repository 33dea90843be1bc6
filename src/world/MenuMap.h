#pragma once
// The menu's map: a small flat model of the world far outside it, seen by the map camera of the
// navigation page. Under "Assets/MenuNavigation" (hidden until the menu shows it):
//   Map                       land, roads and city spots (layer "MenuMap")
//   Navs/<From><To>           one route spline per pair of cities, running from the first-named
//                             city to the second, with a "Line" child that draws it; hidden
//   Canvas/Pins/<city>        a pin at the city, with "To" (destination flag, hidden) and "Image"
//   Tractor                   the route icon, moved by its SplineFollower; hidden
//   NavCamPivot/NavCam/MenuNavCam
//                             the camera rig: NavCam moves in the pivot's x-y plane, which is
//                             the map's ground (local x east, local y north); MenuNavCam looks
//                             straight down and renders into its own target texture.
// The map lies so that a pin's world x and z centre the rig at NavCam local position
// (pin x - 17000, pin z - 332), the offsets the job board aims the map with.
#include "world/World.h"

#include <glm/vec3.hpp>

namespace lh::world {

inline constexpr glm::vec3 kPivot{17000.0f, 700.0f, 332.0f};  // the rig's pivot, above the map
inline constexpr glm::vec3 kMapCentre{17800.0f, 0.0f, -760.0f};
inline constexpr float kScale = 0.2f;  // map units per world metre

// Where a world place lies on the menu map (y is the map's ground, 0).
glm::vec3 toMap(const World& world, const glm::vec3& place);

}  // namespace lh::world
