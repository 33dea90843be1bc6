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
float crankTorque(const PowertrainDesign& design, float rpm, float throttle) {
  float drive = rpm < design.maxRPM ? curveTorque(design.torqueCurve, rpm) * throttle : 0.0f;
  float span = std::max(design.maxRPM - design.idleRPM, 1.0f);
  float drag = design.engineBrakeTorque * std::clamp((rpm - design.idleRPM) / span, 0.2f, 1.5f);
  return drive - drag * (1.0f - throttle);
}

}  // namespace

PowertrainOutput Powertrain::step(const PowertrainDesign& design, const PowertrainInput& in) {
  PowertrainOutput out;
  float fuel = std::clamp(in.fuelInput, 0.0f, 1.0f);
  float throttle = std::clamp(in.throttle, 0.0f, 1.0f) * fuel;
  if (!in.running || fuel <= 0.0f) {
    // A stopped engine runs down and sends nothing.
    rpm_ = approach(rpm_, 0.0f, in.dt, 0.6f);
    return out;
  }
  float idle = design.idleRPM * fuel;
  if (in.clutchOpen || in.ratio == 0.0f) {
    float target = idle + throttle * (design.maxRPM - design.idleRPM) * 0.7f;
    rpm_ = approach(rpm_, target, in.dt, design.revTime);
    return out;
  }
  float launch = idle + throttle * (design.launchRPM - design.idleRPM);
  float gear = std::fabs(in.ratio);
  float sign = in.ratio < 0.0f ? -1.0f : 1.0f;
  if (in.drivelineRPM > design.maxRPM * kOverspeed) {
    // A gear that would over-rev the engine (wheels spinning in the air, a careless downshift)
    // does not engage: the coupling lets the engine fall back to its own revolutions.
    rpm_ = approach(rpm_, design.maxRPM, in.dt, design.revTime);
    return out;
  }
  if (in.drivelineRPM >= launch) {
    rpm_ = in.drivelineRPM;
    out.locked = true;
    out.engineTorque = crankTorque(design, rpm_, throttle);
    out.coupledInertia = design.engineInertia * gear * gear;
  } else {
    rpm_ = approach(rpm_, launch, in.dt, 0.15f);
    float speedRatio = std::clamp(in.drivelineRPM / std::max(rpm_, 1.0f), 0.0f, 1.0f);
    float multiplication = 1.0f + (design.torqueMultiplication - 1.0f) * (1.0f - speedRatio);
    // With the throttle closed the coupling lets go, so a truck rolls to a stop without lurching.
    out.engineTorque = curveTorque(design.torqueCurve, rpm_) * throttle * multiplication;
  }
  out.axleTorque = out.engineTorque * gear * design.efficiency * sign;
  return out;
}

}  // namespace lh
