/*
 * Turns plain numbers into tyre grip, engine torque, steering angles, brake torque, drag and fuel
 * figures. Each result depends on the arguments alone, with no stored state, so the functions can
 * be called in any order.
 */
#include "platform/vehicle/VehicleMath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace lh {

float tyreFriction(const TyreCurve& curve, float slip) {
  // The floor keeps a zero peakSlip from dividing by zero. With a peak at 0.1, a slip of 0.05
  // gives x = 0.5 and 0.75 of the peak friction.
  float peak = std::max(curve.peakSlip, 1e-4f);
  float x = std::min(std::fabs(slip) / peak, 1.0f);
  // x (2 - x): slope 2 at zero slip, flat at the peak.
  float magnitude = curve.peakFriction * x * (2.0f - x);
  return slip < 0.0f ? -magnitude : magnitude;
}

float loadSensitiveFriction(float baseFriction, float load, float nominalLoad, float sensitivity) {
  if (nominalLoad <= 0.0f) return baseFriction;
  // At twice the nominal load and a sensitivity of 0.1 the factor is 0.9.
  float factor = 1.0f - sensitivity * (load / nominalLoad - 1.0f);
  return baseFriction * std::clamp(factor, 0.5f, 1.3f);
}

float curveTorque(std::span<const glm::vec2> curve, float rpm) {
  if (curve.empty()) return 0.0f;
  if (rpm <= curve.front().x) return curve.front().y;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    // The first point at or above rpm closes the segment, hence the need for sorted points.
    // Between (1000, 1800) and (1400, 2200), 1100 rpm gives t = 0.25 and 1900 N m.
    if (rpm <= curve[i].x) {
      const glm::vec2& a = curve[i - 1];
      const glm::vec2& b = curve[i];
      float span = b.x - a.x;
      float t = span > 0.0f ? (rpm - a.x) / span : 1.0f;
      return a.y + (b.y - a.y) * t;
    }
  }
  return curve.back().y;
}

float steeringLock(float lowSpeedAngle, float highSpeedAngle, float highSpeedKmh, float speedKmh) {
  if (highSpeedKmh <= 0.0f) return highSpeedAngle;
  float t = std::clamp(std::fabs(speedKmh) / highSpeedKmh, 0.0f, 1.0f);
  return lowSpeedAngle + (highSpeedAngle - lowSpeedAngle) * t;
}

float ackermannAngle(float centreAngle, float wheelbase, float track) {
  constexpr float kDegrees = 3.14159265f / 180.0f;
  // Straight ahead the turning radius would be infinite, so the angle is passed through.
  if (std::fabs(centreAngle) < 1e-4f || wheelbase <= 0.0f) return centreAngle;
  // Turning centre on the rear axle line, at signed distance R to the right.
  float radius = wheelbase / std::tan(centreAngle * kDegrees);
  // The inner wheel turns more: at 30 degrees, wheelbase 4 and offsets of 1, the right wheel gets
  // about 34.0 and the left about 26.8.
  return std::atan(wheelbase / (radius - track)) / kDegrees;
}

float serviceBrakeTorque(float pedal, float forcePerLoad, float load, float radius,
                         float maxTorque) {
  // A negative load counts as no load, so the torque never changes sign.
  const float full = std::min(forcePerLoad * std::max(load, 0.0f) * radius, maxTorque);
  return std::clamp(pedal, 0.0f, 1.0f) * full;
}

glm::vec3 airResistance(glm::vec3 velocity, float dragCoefficient, float frontalArea) {
  constexpr float kAirDensity = 1.225f;  // kg/m^3 at 15 degrees C
  return -0.5f * kAirDensity * dragCoefficient * frontalArea * glm::length(velocity) * velocity;
}

FuelConsumption fuelConsumption(float speedKmh, float engineRpm, float throttle,
                                float fuelConsumptionSpeed, float fuelConsumptionAtCostantSpeed,
                                float secondsToCover100Km) {
  FuelConsumption out;
  // Below 50 km/h the speed term stays constant, so an engine under throttle still consumes at a
  // standstill.
  float ratio = std::max(speedKmh, 50.0f) / fuelConsumptionSpeed;
  out.istantConsumption = ratio * ratio * engineRpm * throttle * fuelConsumptionAtCostantSpeed /
                          (secondsToCover100Km * 1897.0f);
  out.currentConsumption = speedKmh > 1.0f ? out.istantConsumption / speedKmh : 0.0f;
  return out;
}

}  // namespace lh
