// The formulas on their own: fuel consumption (as the dashboard's fuel model needs it), tyre
// curve, torque curve, steering lock, Ackermann and the implicit wheel spin.
#include <cmath>

#include "platform/vehicle/Powertrain.h"
#include "platform/vehicle/VehicleMath.h"
#include "platform/vehicle/WheelPhysics.h"

#include <gtest/gtest.h>

namespace lh::test {
namespace {

struct FuelCase {
  float speed, rpm, gas;
  float istant, current;  // worked out by hand from the formula
};

TEST(FuelConsumption, FollowsTheFormulaWithItsFloorsAndCutOffs) {
  // Reference 130 km/h, scale 4.3, 2769 s per 100 km: the divisor is 2769 * 1897 = 5,252,793.
  const float k = 4.3f / 5252793.0f;
  const FuelCase cases[] = {
      {130.0f, 1500.0f, 1.0f, 1500.0f * k, 1500.0f * k / 130.0f},  // at the reference speed
      {65.0f, 1200.0f, 0.5f, 0.25f * 600.0f * k, 0.25f * 600.0f * k / 65.0f},
      {20.0f, 1000.0f, 1.0f, (50.0f / 130) * (50.0f / 130) * 1000.0f * k,  // floored at 50 km/h
       (50.0f / 130) * (50.0f / 130) * 1000.0f * k / 20.0f},
      {0.5f, 600.0f, 1.0f, (50.0f / 130) * (50.0f / 130) * 600.0f * k, 0.0f},  // below 1 km/h
      {1.0f, 600.0f, 1.0f, (50.0f / 130) * (50.0f / 130) * 600.0f * k, 0.0f},  // exactly 1
      {90.0f, 1400.0f, 0.0f, 0.0f, 0.0f},                                      // throttle closed
  };
  for (const FuelCase& c : cases) {
    FuelConsumption f = fuelConsumption(c.speed, c.rpm, c.gas, 130.0f, 4.3f, 2769.0f);
    EXPECT_NEAR(f.istantConsumption, c.istant, c.istant * 1e-5f + 1e-12f) << c.speed;
    EXPECT_NEAR(f.currentConsumption, c.current, c.current * 1e-5f + 1e-12f) << c.speed;
  }
  // Below 50 km/h the per-km figure grows as the truck slows.
  EXPECT_GT(fuelConsumption(10.0f, 1000.0f, 1.0f, 130, 4.3f, 2769).currentConsumption,
            fuelConsumption(40.0f, 1000.0f, 1.0f, 130, 4.3f, 2769).currentConsumption);
}

TEST(TyreCurve, RisesToItsPeakThenHoldsItAndIsOdd) {
  TyreCurve curve{0.1f, 0.9f};
  EXPECT_FLOAT_EQ(tyreFriction(curve, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(tyreFriction(curve, 0.1f), 0.9f);
  EXPECT_FLOAT_EQ(tyreFriction(curve, 0.5f), 0.9f);
  EXPECT_FLOAT_EQ(tyreFriction(curve, -0.05f), -tyreFriction(curve, 0.05f));
  float previous = 0.0f;
  for (float s = 0.0f; s < 0.3f; s += 0.01f) {
    EXPECT_GE(tyreFriction(curve, s), previous);  // the solver relies on this
    previous = tyreFriction(curve, s);
  }
  EXPECT_LT(loadSensitiveFriction(1.0f, 60000.0f, 30000.0f, 0.15f), 1.0f);
  EXPECT_GT(loadSensitiveFriction(1.0f, 15000.0f, 30000.0f, 0.15f), 1.0f);
}

TEST(TorqueCurve, InterpolatesAndHoldsItsEnds) {
  std::vector<glm::vec2> curve{{1000.0f, 2000.0f}, {2000.0f, 1000.0f}};
  EXPECT_FLOAT_EQ(curveTorque(curve, 500.0f), 2000.0f);
  EXPECT_FLOAT_EQ(curveTorque(curve, 1500.0f), 1500.0f);
  EXPECT_FLOAT_EQ(curveTorque(curve, 3000.0f), 1000.0f);
  EXPECT_FLOAT_EQ(curveTorque({}, 1500.0f), 0.0f);
}

TEST(Steering, LockNarrowsWithSpeedAndInnerWheelTurnsMore) {
  EXPECT_FLOAT_EQ(steeringLock(36.0f, 7.0f, 100.0f, 0.0f), 36.0f);
  EXPECT_FLOAT_EQ(steeringLock(36.0f, 7.0f, 100.0f, 50.0f), 21.5f);
  EXPECT_FLOAT_EQ(steeringLock(36.0f, 7.0f, 100.0f, 180.0f), 7.0f);
  // Turning right: the right (inner) wheel turns further than the left.
  float inner = ackermannAngle(20.0f, 4.0f, 1.0f);
  float outer = ackermannAngle(20.0f, 4.0f, -1.0f);
  EXPECT_GT(inner, 20.0f);
  EXPECT_LT(outer, 20.0f);
  EXPECT_FLOAT_EQ(ackermannAngle(0.0f, 4.0f, 1.0f), 0.0f);
}

TEST(WheelSpin, BrakeStopsTheWheelAtZeroAndNeverReversesIt) {
  // 10 rad/s, a brake that could take 20 rad/s in this step: the wheel stops, not -10.
  EXPECT_FLOAT_EQ(nextSpin(10.0f, 0.0f, 2400.0f, 0.0f, 0.5f, 1.0f, 1.0f / 120.0f), 0.0f);
  EXPECT_FLOAT_EQ(nextSpin(-10.0f, 0.0f, 2400.0f, 0.0f, 0.5f, 1.0f, 1.0f / 120.0f), 0.0f);
  // A weaker brake slows it by exactly its share.
  EXPECT_NEAR(nextSpin(10.0f, 0.0f, 120.0f, 0.0f, 0.5f, 1.0f, 1.0f / 120.0f), 9.0f, 1e-5f);
}

TEST(Powertrain, SlipsAtLaunchLocksWhenRollingAndDiesWithoutFuel) {
  PowertrainDesign design;
  Powertrain engine;
  engine.rpm(600.0f);
  PowertrainInput in;
  in.running = true;
  in.throttle = 1.0f;
  in.ratio = 30.0f;
  in.drivelineRPM = 0.0f;
  PowertrainOutput launch = engine.step(design, in);
  EXPECT_FALSE(launch.locked);
  EXPECT_GT(launch.axleTorque, 0.0f);
  in.drivelineRPM = 1500.0f;
  PowertrainOutput rolling = engine.step(design, in);
  EXPECT_TRUE(rolling.locked);
  EXPECT_FLOAT_EQ(engine.rpm(), 1500.0f);
  in.ratio = -30.0f;  // reverse drives the other way
  EXPECT_LT(engine.step(design, in).axleTorque, 0.0f);
  in.throttle = 0.0f;
  in.ratio = 10.0f;
  EXPECT_LT(engine.step(design, in).axleTorque, 0.0f) << "closed throttle brakes with the engine";
  in.fuelInput = 0.0f;
  for (int i = 0; i < 600; ++i) engine.step(design, in);
  EXPECT_LT(engine.rpm(), 1.0f);
  EXPECT_FLOAT_EQ(engine.step(design, in).axleTorque, 0.0f);
}

}  // namespace
}  // namespace lh::test
