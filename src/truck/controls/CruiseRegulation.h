#pragma once
// The cruise-control throttle correction, made every few seconds while cruise control holds a
// speed. Within 3 km/h of the held speed, and not about to leave that band, the throttle stays;
// otherwise it moves against both the error and the trend, at least by a 0.03 step, so the truck
// neither drifts off on a grade nor overshoots after a throttle that was set too high or low.
namespace lh::truck {

// The new throttle (0 to 1) from the current one, the speed now and at the previous correction
// and the held speed (km/h).
float cruiseThrottle(float throttle, float speed, float lastSpeed, float heldSpeed);

}  // namespace lh::truck
