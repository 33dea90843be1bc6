#pragma once
// The couple button: the player backs the truck's fifth wheel under the job's trailer and
// presses "UI/Controls/ConnectTrailer" (T on the keyboard). The controller sets this as the
// controls' connectTrailer action when it wakes.
#include <glm/vec3.hpp>

namespace lh {
class GameObject;
}  // namespace lh

namespace lh::truck {
class DashboardButtons;
}  // namespace lh::truck

namespace lh::drive {

// How far the truck is from coupling: the level distance from its fifth wheel to the trailer's
// king pin, and the trailer's heading less the truck's, degrees in -180..180.
struct CouplingOffsets {
  float distance = 0;
  float angle = 0;
};

// The fifth wheel may be this far from the king pin (level metres: the coupling zone and the
// truck's plate touch up to about 1.9 m apart) and the truck this far out of line (degrees; the
// fifth wheel's ramps guide the king pin in only from about straight ahead).
inline constexpr float kCouplingReach = 2.0f;
inline constexpr float kCouplingAngle = 30.0f;

// The offsets of `truck` (the object of its VehicleController) from `trailer`.
CouplingOffsets couplingOffsets(const lh::GameObject& truck, const lh::GameObject& trailer);
bool withinCouplingReach(const CouplingOffsets& offsets);

// Couples the trailer tagged "Trailer" to the driven truck when it is within reach: hitched at
// the fifth wheel, the route shown, its lamps lit as the truck's, saved as coupled, and the
// controls, dashboard and orbit camera told of it. Returns whether it coupled; out of reach or
// out of line nothing changes.
bool coupleTrailer(truck::DashboardButtons& buttons);

}  // namespace lh::drive
