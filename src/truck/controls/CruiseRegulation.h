#pragma once
// The cruise-control throttle correction. Within 2 km/h of the held speed, and not about to
// leave that band, the throttle stays (so a steady cruise is left alone and the speed stays
// within 3 km/h on the flat); otherwise it moves against both the error and the acceleration,
// so the truck neither drifts off on a grade nor overshoots after a first throttle that was too
// high or too low. The error's rate is per 3 s, the period of the corrections while it holds.
namespace lh::truck {

// The new throttle (0 to 1) from the current one, the speed now and `seconds` ago at the
// previous correction, and the held speed (km/h).
float cruiseThrottle(float throttle, float speed, float lastSpeed, float heldSpeed,
                     float seconds = 3);

}  // namespace lh::truck
