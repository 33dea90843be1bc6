#include "platform/math/Angles.h"

#include "platform/math/Scalar.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace lh::math {

glm::quat angleAxis(float angleDegrees, glm::vec3 axis) {
  const float length = glm::length(axis);
  if (length < 1e-12f) return glm::quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(angleDegrees), axis / length);
}

glm::quat fromEuler(glm::vec3 degrees) {
  return angleAxis(degrees.y, up) * angleAxis(degrees.x, right) * angleAxis(degrees.z, forward);
}

glm::vec3 toEuler(const glm::quat& rotation) {
  // For R = Ry * Rx * Rz: row 1 is (cos x sin z, cos x cos z, -sin x) and column 2 is
  // (sin y cos x, -sin x, cos y cos x). glm matrices are indexed [column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX), y, z;
  if (std::abs(sinX) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: yaw and roll turn about the same axis, so put it all into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {repeat(glm::degrees(x), 360), repeat(glm::degrees(y), 360), repeat(glm::degrees(z), 360)};
}

glm::quat lookRotation(glm::vec3 forwardDirection, glm::vec3 upDirection) {
  const float length = glm::length(forwardDirection);
  if (length < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 z = forwardDirection / length;
  glm::vec3 x = glm::cross(upDirection, z);
  if (glm::length(x) < 1e-6f) {
    // Looking straight along the up direction: any right axis will do, keep it stable.
    x = glm::cross(std::abs(z.y) < 0.9f ? up : forward, z);
  }
  x = glm::normalize(x);
  const glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat slerp(const glm::quat& from, const glm::quat& to, float t) {
  return glm::normalize(glm::slerp(from, to, clamp01(t)));
}

glm::vec3 slerp(glm::vec3 from, glm::vec3 to, float t) {
  t = clamp01(t);
  const float fromLength = glm::length(from), toLength = glm::length(to);
  if (fromLength < 1e-12f || toLength < 1e-12f) return from + (to - from) * t;
  const glm::vec3 a = from / fromLength, b = to / toLength;
  const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float theta = std::acos(cosine) * t;
  glm::vec3 ortho = b - a * cosine;
  if (glm::length(ortho) < 1e-6f) {
    // Opposite or equal directions: turn about any axis perpendicular to a.
    ortho = glm::cross(a, std::abs(a.y) < 0.9f ? up : right);
  }
  ortho = glm::normalize(ortho);
  const glm::vec3 direction = a * std::cos(theta) + ortho * std::sin(theta);
  return direction * (fromLength + (toLength - fromLength) * t);
}

float angle(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float total = angle(from, to);
  if (total < 1e-6f) return to;
  return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

float angle(glm::vec3 from, glm::vec3 to) {
  const float lengths = glm::length(from) * glm::length(to);
  if (lengths < 1e-12f) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)));
}

float signedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis) {
  const float unsignedAngle = angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -unsignedAngle : unsignedAngle;
}

glm::vec3 rotateByYaw(glm::vec3 vector, float yawDegrees) {
  return angleAxis(yawDegrees, up) * vector;
}

}  // namespace lh::math
