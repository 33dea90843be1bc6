#pragma once
// The small formulas of a truck, free of scene and physics so they can be checked alone: the tyre
// curve, the engine's torque curve, the speed-limited steering lock, the air resistance and the
// fuel consumption.
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace lh {

// A brush-like tyre: the force grows with slip, bends over and holds its peak. It never falls
// past the peak, because the wheel solver needs a force that does not decrease with slip to
// find one answer per step.
struct TyreCurve {
  float peakSlip = 0.1f;  // slip ratio (longitudinal) or slip angle in radians (lateral)
  float peakFriction = 1.0f;
};

// Friction coefficient for a signed slip: -peakFriction .. peakFriction.
float tyreFriction(const TyreCurve& curve, float slip);

// A loaded tyre grips less per newton: the coefficient drops by `sensitivity` for each nominal
// load above the nominal one (and rises below it), kept between half and 1.3 times the base.
float loadSensitiveFriction(float baseFriction, float load, float nominalLoad, float sensitivity);

// Torque (N m) at `rpm` from a curve of (rpm, torque) points sorted by rpm; flat beyond the ends.
// An empty curve gives 0.
float curveTorque(std::span<const glm::vec2> curve, float rpm);

// Steering lock (degrees) at `speedKmh`: `lowSpeedAngle` at a standstill, narrowing linearly to
// `highSpeedAngle` at `highSpeedKmh` and beyond.
float steeringLock(float lowSpeedAngle, float highSpeedAngle, float highSpeedKmh, float speedKmh);

// Steer angle (degrees) of one steered wheel for a centre angle, so that every wheel turns about
// the same point (Ackermann): `wheelbase` from the steered axle to the rear axle centre, `track`
// the wheel's signed sideways offset from the centre line (right positive).
float ackermannAngle(float centreAngle, float wheelbase, float track);

// Service brake torque (N m) of one wheel: air brakes whose load-sensing valve makes the brake
// force follow the load on the wheel (`forcePerLoad` newtons per newton at full pedal), up to
// the most the brake can give. A lightly loaded axle then does not lock, and a rig stops alike
// however its load sits.
float serviceBrakeTorque(float pedal, float forcePerLoad, float load, float radius,
                         float maxTorque);

// Air resistance (N) on a body moving at `velocity` (m/s) through still air: 0.5 rho Cd A v^2
// against the motion, with `frontalArea` in m^2 and the air of a mild day at sea level.
glm::vec3 airResistance(glm::vec3 velocity, float dragCoefficient, float frontalArea);

// The fuel figures the dashboard samples (units are the game's: they feed a tank fraction).
struct FuelConsumption {
  float istantConsumption = 0.0f;
  float currentConsumption = 0.0f;
};
// istant = (max(speed, 50) / referenceSpeed)^2 * rpm * throttle * scale / (secondsPer100Km * 1897);
// current = istant / speed above 1 km/h, otherwise 0.
FuelConsumption fuelConsumption(float speedKmh, float engineRpm, float throttle,
                                float fuelConsumptionSpeed, float fuelConsumptionAtCostantSpeed,
                                float secondsToCover100Km);

}  // namespace lh
