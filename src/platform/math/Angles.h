#pragma once
// The game's angle and rotation conventions on glm types.
// Space is left-handed, y up, z forward. Euler angles are degrees (x = pitch, y = yaw, z = roll)
// applied z first, then x, then y: q = yaw * pitch * roll. glm's quaternion algebra is
// handedness-free, so a glm::quat built here rotates exactly as the game's data expects.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace lh::math {

constexpr glm::vec3 right{1, 0, 0};
constexpr glm::vec3 up{0, 1, 0};
constexpr glm::vec3 forward{0, 0, 1};

// Rotation from Euler angles in degrees.
glm::quat fromEuler(glm::vec3 degrees);
inline glm::quat fromEuler(float x, float y, float z) { return fromEuler({x, y, z}); }

// Euler angles in degrees of a rotation, each in [0, 360). At a pitch of +-90 the roll reads 0.
glm::vec3 toEuler(const glm::quat& rotation);

// Rotation of `angleDegrees` about `axis` (need not be unit length).
glm::quat angleAxis(float angleDegrees, glm::vec3 axis);

// Rotation whose forward is `forwardDirection` and whose up is as close to `upDirection` as it can
// be. A zero forward gives the identity.
glm::quat lookRotation(glm::vec3 forwardDirection, glm::vec3 upDirection = up);

// Spherical interpolation along the shortest arc, t clamped to [0, 1].
glm::quat slerp(const glm::quat& from, const glm::quat& to, float t);

// Interpolates direction by angle and length linearly, t clamped to [0, 1].
glm::vec3 slerp(glm::vec3 from, glm::vec3 to, float t);

// Angle in degrees between two rotations.
float angle(const glm::quat& a, const glm::quat& b);

// Rotates `from` towards `to` by at most `maxDegrees`.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Unsigned angle in degrees between two directions (0 when either is zero).
float angle(glm::vec3 from, glm::vec3 to);

// Angle in degrees from `from` to `to` about `axis`, negative when clockwise seen along the axis.
float signedAngle(glm::vec3 from, glm::vec3 to, glm::vec3 axis);

// Turns a vector about the y axis by `yawDegrees` (positive turns forward towards right).
glm::vec3 rotateByYaw(glm::vec3 vector, float yawDegrees);

}  // namespace lh::math
