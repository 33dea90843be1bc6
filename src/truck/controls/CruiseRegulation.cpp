#include "truck/controls/CruiseRegulation.h"

#include <algorithm>
#include <cmath>

namespace lh::truck {

namespace {

constexpr float kBand = 2;             // km/h either side of the held speed
constexpr float kPeriod = 3;           // seconds the rates below are given for
constexpr float kMinimumStep = 0.03f;  // throttle
constexpr float kLargestStep = 0.6f;
constexpr float kPerKmhOff = 0.04f;        // throttle per km/h off, per period
constexpr float kPerKmhPerSecond = 0.25f;  // throttle per km/h gained a second

}  // namespace

float cruiseThrottle(float throttle, float speed, float lastSpeed, float heldSpeed, float seconds) {
  if (seconds <= 0) return throttle;
  const float share = std::min(seconds / kPeriod, 1.0f);
  const float error = speed - heldSpeed;
  const float acceleration = (speed - lastSpeed) / seconds;  // km/h per second
  const float expected = error + acceleration * kPeriod;     // where the speed goes in a period
  if (std::fabs(error) <= kBand && std::fabs(expected) <= kBand) return throttle;
  float step = kPerKmhOff * error * share + kPerKmhPerSecond * acceleration;
  if (expected > kBand) step = std::max(step, kMinimumStep * share);
  if (expected < -kBand) step = std::min(step, -kMinimumStep * share);
  step = std::clamp(step, -kLargestStep, kLargestStep);
  return std::clamp(throttle - step, 0.0f, 1.0f);
}

}  // namespace lh::truck
