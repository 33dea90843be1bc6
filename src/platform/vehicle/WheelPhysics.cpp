/*
 * Turns one suspension ray per wheel into forces on the rigid body and a new wheel spin. A step
 * casts the ray, derives compression and load from the hit, pushes the body up, and then either
 * pins the contact or solves the tyre forces along and across the wheel. The load must come first,
 * because it sets how much grip the tyre has. The wheel state carries spin, roll angle and hold
 * anchor from one step to the next. A wheel without ground under it only has its spin updated.
 */
#include "platform/vehicle/WheelPhysics.h"

#include <algorithm>
#include <cmath>

namespace lh {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
// Below this contact speed slip is measured against it instead, so the slip of a creeping wheel
// does not blow up (the implicit solve keeps it stable; this keeps it smooth).
constexpr float kMinSlipSpeed = 1.0f;
// Each step halves the range, so 22 steps divide it by about 4.2 million: a search over -30000 to
// 30000 N ends within roughly 0.015 N.
constexpr int kBisectionSteps = 22;
constexpr float kBumpStopFactor = 12.0f;  // bump stop stiffness as a multiple of the spring
constexpr float kHoldFrequency = 1.5f;    // Hz of the static hold's spring
constexpr float kFreeSpinDrag = 2.0f;     // rad/s^2 a wheel in the air loses

// Smallest x in [lo, hi] with h(x) >= 0, for an increasing h.
template <class H>
float bisect(H h, float lo, float hi) {
  // If h is negative over the whole range the result closes in on hi, and if it is never negative
  // it closes in on lo, so a force search stays inside the grip limits without a separate clamp.
  for (int i = 0; i < kBisectionSteps; ++i) {
    float mid = 0.5f * (lo + hi);
    if (h(mid) < 0.0f) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5f * (lo + hi);
}

struct ContactFrame {
  glm::vec3 forward, side, normal, velocity;
};

// With the default design, 0.27 m of compression at rest gives 94500 N from the spring plus 84000
// N from the 0.02 m beyond the travel. The floor at zero matters on fast rebound: 0.05 m closing
// at -1 m/s would give 17500 - 30000 N, and the ground cannot pull the body down.
float suspensionLoad(const WheelDesign& design, float compression, float compressionRate) {
  float over = std::max(compression - design.suspensionDistance, 0.0f);
  float force = design.spring * compression + design.damper * compressionRate +
                kBumpStopFactor * design.spring * over;
  return std::max(force, 0.0f);
}

// Longitudinal tyre force for the step: solved so that the force agrees with the slip it leaves.
float solveLongitudinal(const WheelDesign& design, WheelState& state, const WheelDrive& drive,
                        float vLong, float grip, float dt) {
  float inertia = design.inertia + drive.extraInertia;
  // Rolling resistance is added to the brake torque, so it opposes either direction of spin and
  // cannot start the wheel turning. At 30000 N of load the defaults give 0.006 * 30000 * 0.52 =
  // 93.6 N m.
  float brake = drive.brakeTorque + design.rollingResistance * state.load * design.radius;
  float limit = grip * state.load;
  float scale = std::max(std::fabs(vLong), kMinSlipSpeed);
  TyreCurve curve = design.longitudinal;
  curve.peakFriction = grip;
  // A larger forward force slows the wheel and speeds up the contact, so slip falls as the force
  // grows. That is what gives the bisection a crossing to find. The mass share and the total
  // inertia must be above zero here.
  auto slipFor = [&](float force) {
    float spin = nextSpin(state.angularVelocity, drive.driveTorque, brake, force, design.radius,
                          inertia, dt);
    float v = vLong + force * dt / drive.massShare;
    return (spin * design.radius - v) / scale;
  };
  float force = bisect([&](float f) { return f - state.load * tyreFriction(curve, slipFor(f)); },
                       -limit, limit);
  // The state is written only after the search, because each trial force has to start from the
  // same old spin.
  state.slipRatio = slipFor(force);
  state.angularVelocity =
      nextSpin(state.angularVelocity, drive.driveTorque, brake, force, design.radius, inertia, dt);
  return force;
}

float solveLateral(const WheelDesign& design, WheelState& state, const WheelDrive& drive,
                   float vLong, float vLat, float grip, float dt) {
  float limit = grip * state.load;
  float scale = std::max(std::fabs(vLong), kMinSlipSpeed);
  TyreCurve curve = design.lateral;
  curve.peakFriction = grip;
  auto angleFor = [&](float force) {
    // The scale is positive whichever way the wheel travels, so the angle stays within a quarter
    // turn and takes its sign from the sideways speed alone. At 10 m/s forward and 0.5 m/s
    // sideways it is about 0.05 rad before any force acts.
    return std::atan2(vLat + force * dt / drive.massShare, scale);
  };
  // The plus sign makes the force oppose the slide: sideways speed to the positive side yields a
  // negative force.
  float force = bisect([&](float f) { return f + state.load * tyreFriction(curve, angleFor(f)); },
                       -limit, limit);
  state.slipAngle = angleFor(force);
  return force;
}

// Holds the contact at its anchor with a critically damped spring, sliding the anchor along
// when the pull would exceed the grip.
glm::vec3 holdForce(WheelState& state, const ContactFrame& frame, float mass, float limit) {
  if (!state.anchored) {
    state.anchor = state.contactPoint;
    state.anchored = true;
  }
  float omega = 2.0f * 3.14159265f * kHoldFrequency;
  // These are the stiffness and damping of a critically damped spring for the given mass. For 1000
  // kg, omega is about 9.42 rad/s, k about 88800 N/m and c about 18850 N s/m.
  float k = mass * omega * omega;
  float c = 2.0f * mass * omega;
  glm::vec3 offset = state.contactPoint - state.anchor;
  // Only movement within the contact plane counts, so suspension travel along the normal does not
  // load the hold.
  offset -= frame.normal * glm::dot(offset, frame.normal);
  glm::vec3 v = frame.velocity - frame.normal * glm::dot(frame.velocity, frame.normal);
  glm::vec3 force = -k * offset - c * v;
  float size = glm::length(force);
  if (size > limit && size > 0.0f) {
    force *= limit / size;
    // The anchor moves to where the spring alone would pull with exactly the limited force.
    // Without this the stretch would keep growing during a slide and drag the vehicle back
    // afterwards.
    state.anchor = state.contactPoint + force / k;
  }
  return force;
}

void applyTyre(PhysicsWorld& world, BodyId body, const WheelDesign& design, WheelState& state,
               const WheelDrive& drive, const ContactFrame& frame, float dt) {
  float vLong = glm::dot(frame.velocity, frame.forward);
  float vLat = glm::dot(frame.velocity, frame.side);
  float grip = loadSensitiveFriction(1.0f, state.load, design.nominalLoad, design.loadSensitivity) *
               drive.gripScale;
  float gripLong = grip * design.longitudinal.peakFriction;
  float gripLat = grip * design.lateral.peakFriction;
  float fx = 0.0f;
  float fy = 0.0f;
  // The hold limits its force as one vector, so it skips the ellipse below, and it stops the spin
  // outright.
  if (drive.hold) {
    glm::vec3 f = holdForce(state, frame, drive.massShare, gripLong * state.load);
    fx = glm::dot(f, frame.forward);
    fy = glm::dot(f, frame.side);
    state.angularVelocity = 0.0f;
    state.slipRatio = state.slipAngle = 0.0f;
  } else {
    // Dropping the anchor makes the next hold start from where the wheel then stands, not from an
    // old parking spot.
    state.anchored = false;
    fx = solveLongitudinal(design, state, drive, vLong, gripLong, dt);
    fy = solveLateral(design, state, drive, vLong, vLat, gripLat, dt);
    // Friction ellipse: braking or driving hard leaves less grip for cornering.
    float ex = fx / std::max(gripLong * state.load, 1e-3f);
    // The small floor avoids dividing by zero when the wheel carries no load.
    float ey = fy / std::max(gripLat * state.load, 1e-3f);
    float e = std::sqrt(ex * ex + ey * ey);
    // Both forces shrink by the same factor, which keeps their direction. Shares of 0.8 and 0.9
    // give e of about 1.2 and come out near 0.66 and 0.75.
    if (e > 1.0f) {
      fx /= e;
      fy /= e;
    }
  }
  state.longitudinalForce = fx;
  state.lateralForce = fy;
  world.applyForceAtPoint(body, frame.forward * fx + frame.side * fy, state.contactPoint);
}

}  // namespace

// Drive and tyre torque are applied first, then the brake moves the result towards zero. With a
// brake torque of 6000 N m, inertia 40 and a 1/120 s step the brake can remove 1.25 rad/s: a free
// spin of 3 becomes 1.75, while a free spin of 1 becomes 0. Inertia must not be zero.
float nextSpin(float omega, float driveTorque, float brakeTorque, float tyreForce, float radius,
               float inertia, float dt) {
  float free = omega + (driveTorque - tyreForce * radius) * dt / inertia;
  float brakeStep = std::max(brakeTorque, 0.0f) * dt / inertia;
  if (free > brakeStep) return free - brakeStep;
  if (free < -brakeStep) return free + brakeStep;
  return 0.0f;
}

namespace {

// The suspension's ray from the mount, and where the wheel centre stands along it: on the ground
// it hits, else at full travel.
std::optional<RayHit> suspensionRay(PhysicsWorld& world, const Pose& bodyPose,
                                    const WheelDesign& design, WheelState& state,
                                    const QueryFilter& filter) {
  const glm::vec3 up = bodyPose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 mount = bodyPose.position + bodyPose.rotation * design.mount;
  // The ray is long enough for the tyre to touch at full extension. With the defaults it is 0.77
  // m; a hit at 0.67 m puts the centre 0.15 m below the mount, which is 0.10 m of compression. A
  // hit nearer than the radius leaves the centre at the mount.
  std::optional<RayHit> hit =
      world.rayCast(mount, -up, design.suspensionDistance + design.radius, filter);
  const float drop =
      hit ? std::max(hit->distance - design.radius, 0.0f) : design.suspensionDistance;
  state.centre = mount - up * drop;
  state.grounded = hit.has_value();
  return hit;
}

}  // namespace

void restWheel(PhysicsWorld& world, const Pose& bodyPose, const WheelDesign& design,
               WheelState& state, const QueryFilter& filter) {
  std::optional<RayHit> hit = suspensionRay(world, bodyPose, design, state, filter);
  // Compression is still reported from the ray although the load is zeroed, and clearing the
  // anchor lets a later hold begin at the current contact.
  state.compression = hit ? design.suspensionDistance + design.radius - hit->distance : 0.0f;
  state.load = state.longitudinalForce = state.lateralForce = 0.0f;
  state.angularVelocity = 0.0f;
  state.anchored = false;
}

void stepWheel(PhysicsWorld& world, BodyId body, const Pose& bodyPose, const WheelDesign& design,
               WheelState& state, const WheelDrive& drive, float dt, const QueryFilter& filter) {
  glm::vec3 up = bodyPose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  state.steerAngle = drive.steerAngle;
  float reach = design.suspensionDistance + design.radius;
  std::optional<RayHit> hit = suspensionRay(world, bodyPose, design, state, filter);
  if (!hit) {
    state.grounded = false;
    state.anchored = false;
    state.compression = state.load = 0.0f;
    state.longitudinalForce = state.lateralForce = 0.0f;
    // Bearings and air slow a wheel spinning free, so it never turns on for ever.
    float bearing = kFreeSpinDrag * design.inertia;
    // The bearing torque is based on the wheel's own inertia, so a coupled driveline makes the
    // same drag slow the spin less.
    state.angularVelocity =
        nextSpin(state.angularVelocity, drive.driveTorque, drive.brakeTorque + bearing, 0.0f,
                 design.radius, design.inertia + drive.extraInertia, dt);
  } else {
    state.contactPoint = hit->point;
    state.contactNormal = hit->normal;
    state.compression = reach - hit->distance;

    ContactFrame frame;
    frame.normal = hit->normal;
    frame.velocity = world.pointVelocity(body, hit->point);
    // Subtracting the speed of the body under the wheel makes slip and damping relative to that
    // surface, so a wheel at rest on a moving platform has no slip.
    if (!hit->body.isNull()) frame.velocity -= world.pointVelocity(hit->body, hit->point);
    // The sign is flipped because a body sinking towards the ground compresses the suspension.
    float compressionRate = -glm::dot(frame.velocity, up);
    state.load = suspensionLoad(design, state.compression, compressionRate);
    world.applyForceAtPoint(body, up * state.load, hit->point);

    glm::quat steer = glm::angleAxis(drive.steerAngle * kDegrees, glm::vec3(0, 1, 0));
    glm::vec3 heading = bodyPose.rotation * (steer * glm::vec3(0.0f, 0.0f, 1.0f));
    // Removing the part along the normal lays the heading in the contact plane, so the tyre force
    // follows a slope instead of pressing into it.
    heading -= frame.normal * glm::dot(heading, frame.normal);
    frame.forward = glm::normalize(heading);
    frame.side = glm::normalize(glm::cross(frame.normal, frame.forward));
    applyTyre(world, body, design, state, drive, frame, dt);
  }
  // Wrapping keeps the angle small enough for a float to stay precise over long drives. The sign
  // is kept, so rolling backwards gives angles down to -360.
  state.rotation = std::fmod(state.rotation + state.angularVelocity * dt / kDegrees, 360.0f);
}

}  // namespace lh
