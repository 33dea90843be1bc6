#include "truck/controls/CruiseRegulation.h"

#include <algorithm>
#include <cmath>

namespace lh::truck {

namespace {

constexpr float kBand = 3;             // km/h either side of the held speed
constexpr float kMinimumStep = 0.03f;  // throttle
constexpr float kLargestStep = 0.25f;
constexpr float kPerKmhOff = 0.02f;       // throttle per km/h away from the held speed
constexpr float kPerKmhOfTrend = 0.08f;  // throttle per km/h gained since the last correction

}  // namespace

float cruiseThrottle(float throttle, float speed, float lastSpeed, float heldSpeed) {
  const float error = speed - heldSpeed;
  const float trend = speed - lastSpeed;
  const float expected = error + trend;  // where the speed goes by the next correction
  if (std::fabs(error) <= kBand && std::fabs(expected) <= kBand) return throttle;
  float step = kPerKmhOff * error + kPerKmhOfTrend * trend;
  if (expected > kBand) step = std::max(step, kMinimumStep);
  if (expected < -kBand) step = std::min(step, -kMinimumStep);
  step = std::clamp(step, -kLargestStep, kLargestStep);
  return std::clamp(throttle - step, 0.0f, 1.0f);
}

}  // namespace lh::truck
