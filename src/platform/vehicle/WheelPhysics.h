#pragma once
// One wheel of our own raycast vehicle model, stepped on the PhysicsWorld: a suspension ray with
// spring, damper and bump stop, slip-based tyre forces solved implicitly, brakes and rolling
// resistance as torques on the wheel's spin, and a static hold that pins a stopped wheel to
// its contact point so a parked vehicle neither creeps nor jitters.
//
// The tyre forces are found by bisection on the step's end state (the wheel's spin and the
// contact's velocity after the force acts), not from the state at its start: an explicit tyre
// on a 30-tonne truck at 120 Hz rings at low speed, the implicit one settles in one step.
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleMath.h"

namespace lh {

struct WheelDesign {
  glm::vec3 mount{0.0f};             // top of the suspension in the body's frame
  float radius = 0.52f;              // metres
  float suspensionDistance = 0.25f;  // travel from full extension to the bump stop, metres
  float spring = 350000.0f;          // N/m
  float damper = 30000.0f;           // N s/m
  float inertia = 40.0f;             // kg m^2, wheel, hub and brake drum
  TyreCurve longitudinal{0.12f, 1.0f};
  TyreCurve lateral{0.16f, 0.95f};  // slip angle in radians
  float nominalLoad = 30000.0f;     // N; the tyre's grip figures hold at this load
  float loadSensitivity = 0.15f;
  float rollingResistance = 0.006f;  // share of the load
};

// What the vehicle asks of one wheel for the next step.
struct WheelDrive {
  float driveTorque = 0.0f;   // N m about the axle, positive drives forward
  float brakeTorque = 0.0f;   // N m, opposes the spin whichever way it turns
  float extraInertia = 0.0f;  // kg m^2 of the driveline coupled to this wheel
  float steerAngle = 0.0f;    // degrees, positive turns right
  float massShare = 1000.0f;  // kg of the body that this wheel carries, for the implicit solve
  bool hold = false;          // pin the contact (parked or stopping at walking pace)
  float gripScale = 1.0f;     // wet roads and the like
};

struct WheelState {
  bool grounded = false;
  float compression = 0.0f;      // metres from full extension
  float load = 0.0f;             // N pressed on the ground
  float angularVelocity = 0.0f;  // rad/s, positive rolls forward
  float rotation = 0.0f;         // degrees turned so far, for the model
  float steerAngle = 0.0f;
  float slipRatio = 0.0f;
  float slipAngle = 0.0f;  // radians
  float longitudinalForce = 0.0f;
  float lateralForce = 0.0f;
  glm::vec3 centre{0.0f};  // world position of the wheel centre
  glm::vec3 contactPoint{0.0f};
  glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
  bool anchored = false;
  glm::vec3 anchor{0.0f};
};

// Casts the wheel's ray, applies suspension and tyre forces to `body` for the coming step and
// advances the wheel's spin. `filter` should ignore the vehicle's own body.
void stepWheel(PhysicsWorld& world, BodyId body, const Pose& bodyPose, const WheelDesign& design,
               WheelState& state, const WheelDrive& drive, float dt, const QueryFilter& filter);

// Places the wheel of a body that the physics does not move (a kinematic one): on the ground
// its ray finds, or hanging at full travel, with no forces and no spin, so the wheel model of a
// vehicle parked that way shows where its tyre stands.
void restWheel(PhysicsWorld& world, const Pose& bodyPose, const WheelDesign& design,
               WheelState& state, const QueryFilter& filter);

// The wheel's spin after a step with `tyreForce` (N, positive pushes the vehicle forward)
// acting at the contact. The brake takes away at most what it can; it never turns the wheel
// backwards, so a braked wheel stops exactly at 0.
float nextSpin(float omega, float driveTorque, float brakeTorque, float tyreForce, float radius,
               float inertia, float dt);

}  // namespace lh
