#pragma once
// Scalar and vector interpolation helpers with the game's conventions (angles in degrees).
#include <glm/vec3.hpp>

namespace lh::math {

float clamp01(float value);

// Linear interpolation with t clamped to [0, 1]; lerpUnclamped extrapolates.
float lerp(float from, float to, float t);
float lerpUnclamped(float from, float to, float t);
glm::vec3 lerp(glm::vec3 from, glm::vec3 to, float t);

// Where `value` lies between a and b, clamped to [0, 1] (0 when a == b).
float inverseLerp(float a, float b, float value);

// Moves towards the target by at most maxDelta, never overshooting.
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDistance);

// Wraps into [0, length).
float repeat(float value, float length);

// Shortest signed difference from one angle to another, in (-180, 180].
float deltaAngle(float fromDegrees, float toDegrees);

// Interpolates angles along the shortest way round, t clamped to [0, 1].
float lerpAngle(float fromDegrees, float toDegrees, float t);

// Critically damped spring towards a target (camera smoothing). `velocity` is carried between
// calls; smoothTime is the approximate time to reach the target; deltaTime of 0 leaves everything
// as is.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace lh::math
