#pragma once
// Engine, clutch and gearbox ratio of a truck as one step function: the engine's revolutions and
// the torque it sends to the driven axle. Below the launch revolutions the coupling slips like a
// torque converter (the engine holds its revolutions and multiplies its torque, so a loaded truck
// pulls away smoothly); above them it is locked and the engine turns with the wheels.
#include <vector>

#include <glm/vec2.hpp>

namespace lh {

struct PowertrainDesign {
  float idleRPM = 600.0f;
  float maxRPM = 2500.0f;      // red line; the governor cuts fuel above it
  float launchRPM = 1150.0f;   // revolutions the slipping coupling lets the engine reach
  float engineInertia = 3.0f;  // kg m^2 of crank, flywheel and gearbox input
  // A 16-litre diesel: flat 3,300 N m from 1,000 to 1,400 rpm, about 560 kW near 1,800 rpm.
  std::vector<glm::vec2> torqueCurve{{600.0f, 1800.0f},  {1000.0f, 3300.0f}, {1400.0f, 3300.0f},
                                     {1800.0f, 2950.0f}, {2100.0f, 2450.0f}, {2500.0f, 1500.0f}};
  float engineBrakeTorque = 450.0f;   // N m of drag at the red line with the throttle closed
  float torqueMultiplication = 1.9f;  // of the slipping coupling at a standstill
  float efficiency = 0.9f;            // gearbox and axle
  float revTime = 0.35f;              // seconds for free revolutions to follow the throttle
};

struct PowertrainInput {
  bool running = false;
  float fuelInput = 1.0f;   // 0..1, multiplies the revolutions and the torque
  float throttle = 0.0f;    // 0..1
  bool clutchOpen = false;  // a gear change is under way or no gear is in
  float ratio = 0.0f;       // gearbox times final drive, negative in reverse, 0 in neutral
  // Revolutions the driven wheels would give the engine through `ratio`: positive when the
  // wheels turn the way the gear drives them.
  float drivelineRPM = 0.0f;
  float dt = 1.0f / 120.0f;
};

struct PowertrainOutput {
  float axleTorque = 0.0f;      // N m shared by the driven wheels, signed like the ratio
  float coupledInertia = 0.0f;  // kg m^2 of the engine seen at the axle (0 while slipping)
  bool locked = false;
  float engineTorque = 0.0f;  // N m at the crank, negative when braking
};

class Powertrain {
 public:
  PowertrainOutput step(const PowertrainDesign& design, const PowertrainInput& in);
  float rpm() const { return rpm_; }
  void rpm(float value) { rpm_ = value; }

 private:
  float rpm_ = 0.0f;
};

}  // namespace lh
