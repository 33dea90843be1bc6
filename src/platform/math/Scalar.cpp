/*
 * Clamps, interpolates, wraps and eases floats, vectors and angles in degrees. The functions keep
 * no state; the smoothDamp family hands its velocity back through a reference that the caller must
 * keep between calls. The angle variants build on deltaAngle, which builds on repeat, and then
 * apply the plain formula, so their results are not wrapped into a fixed range.
 */
#include "platform/math/Scalar.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace lh::math {

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float lerp(float from, float to, float t) { return from + (to - from) * clamp01(t); }

float lerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }

glm::vec3 lerp(glm::vec3 from, glm::vec3 to, float t) { return from + (to - from) * clamp01(t); }

// Works with a above b too: inverseLerp(10, 0, 7.5) is -2.5 / -10 = 0.25.
float inverseLerp(float a, float b, float value) {
  if (a == b) return 0;
  return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
  const glm::vec3 offset = target - current;
  const float distance = glm::length(offset);
  // The second test matters for a negative maxDistance at the target itself, where the division
  // below would be by zero.
  if (distance <= maxDistance || distance < 1e-12f) return target;
  return current + offset / distance * maxDistance;
}

float repeat(float value, float length) {
  const float wrapped = value - std::floor(value / length) * length;
  // Rounding can land exactly on `length` for tiny negative inputs.
  return wrapped >= length ? 0.0f : wrapped;
}

float deltaAngle(float fromDegrees, float toDegrees) {
  // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it is 340 and becomes -20
  // below.
  float delta = repeat(toDegrees - fromDegrees, 360);
  if (delta > 180) delta -= 360;
  return delta;
}

float lerpAngle(float fromDegrees, float toDegrees, float t) {
  return fromDegrees + deltaAngle(fromDegrees, toDegrees) * clamp01(t);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  if (deltaTime <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  // Closed-form approximation of a critically damped spring, stable for any frame time.
  const float omega = 2.0f / smoothTime;
  // From rest at 0 towards 10 with smoothTime 1 and deltaTime 0.5, x is 1, decay about 0.368, the
  // result about 2.63 and the new velocity about 7.37.
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
  return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime,
                    deltaTime);
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
  glm::vec3 result;
  for (int axis = 0; axis < 3; ++axis) {
    result[axis] = smoothDamp(current[axis], target[axis], velocity[axis], smoothTime, deltaTime);
  }
  return result;
}

}  // namespace lh::math
