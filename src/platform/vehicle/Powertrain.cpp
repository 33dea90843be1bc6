#include "platform/vehicle/Powertrain.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/VehicleMath.h"

namespace lh {

namespace {

constexpr float kOverspeed = 1.15f;  // share of the red line the engine is ever turned to

float approach(float value, float target, float dt, float seconds) {
  float t = seconds > 0.0f ? std::clamp(dt / seconds, 0.0f, 1.0f) : 1.0f;
  return value + (target - value) * t;
}

// Crank torque with the throttle at `throttle`; the governor cuts fuel past the red line.
float crankTorque(const PowertrainSpec& spec, float rpm, float throttle) {
  float drive = rpm < spec.maxRPM ? curveTorque(spec.torqueCurve, rpm) * throttle : 0.0f;
  float span = std::max(spec.maxRPM - spec.idleRPM, 1.0f);
  float drag = spec.engineBrakeTorque * std::clamp((rpm - spec.idleRPM) / span, 0.2f, 1.5f);
  return drive - drag * (1.0f - throttle);
}

}  // namespace

PowertrainOutput Powertrain::step(const PowertrainSpec& spec, const PowertrainInput& in) {
  PowertrainOutput out;
  float fuel = std::clamp(in.fuelInput, 0.0f, 1.0f);
  float throttle = std::clamp(in.throttle, 0.0f, 1.0f) * fuel;
  if (!in.running || fuel <= 0.0f) {
    // A stopped engine runs down and sends nothing.
    rpm_ = approach(rpm_, 0.0f, in.dt, 0.6f);
    return out;
  }
  float idle = spec.idleRPM * fuel;
  if (in.clutchOpen || in.ratio == 0.0f) {
    float target = idle + throttle * (spec.maxRPM - spec.idleRPM) * 0.7f;
    rpm_ = approach(rpm_, target, in.dt, spec.revTime);
    return out;
  }
  float launch = idle + throttle * (spec.launchRPM - spec.idleRPM);
  float gear = std::fabs(in.ratio);
  float sign = in.ratio < 0.0f ? -1.0f : 1.0f;
  if (in.drivelineRPM > spec.maxRPM * kOverspeed) {
    // A gear that would over-rev the engine (wheels spinning in the air, a careless downshift)
    // does not engage: the coupling lets the engine fall back to its own revolutions.
    rpm_ = approach(rpm_, spec.maxRPM, in.dt, spec.revTime);
    return out;
  }
  if (in.drivelineRPM >= launch) {
    rpm_ = in.drivelineRPM;
    out.locked = true;
    out.engineTorque = crankTorque(spec, rpm_, throttle);
    out.coupledInertia = spec.engineInertia * gear * gear;
  } else {
    rpm_ = approach(rpm_, launch, in.dt, 0.15f);
    float speedRatio = std::clamp(in.drivelineRPM / std::max(rpm_, 1.0f), 0.0f, 1.0f);
    float multiplication = 1.0f + (spec.torqueMultiplication - 1.0f) * (1.0f - speedRatio);
    // With the throttle closed the coupling lets go, so a truck rolls to a stop without lurching.
    out.engineTorque = curveTorque(spec.torqueCurve, rpm_) * throttle * multiplication;
  }
  out.axleTorque = out.engineTorque * gear * spec.efficiency * sign;
  return out;
}

}  // namespace lh
