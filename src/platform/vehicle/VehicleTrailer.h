#pragma once
// The trailer component: a trailer is a body of its own (Rigidbody, colliders) on VehicleWheel
// children, hitched to a truck by a joint at the fifth wheel. The joint turns freely about the
// vertical, lets the trailer pitch a little and roll hardly at all; the trailer's brakes follow
// the pedal of the truck that tows it. Unhitched, the trailer's wheels hold it where it stands.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace lh {

class Rigidbody;
class VehicleController;
class VehicleWheel;

class VehicleTrailer : public Component {
 public:
  bool isTrailerConnected = false;
  int MinDistance = 15;  // extra distance the orbit camera keeps for this trailer, metres
  Ref<VehicleController> carController;  // the truck that tows (or last towed) this trailer
  // The king pin in the trailer's frame; unset, the local position of "Static/ConnectPoint".
  glm::vec3 anchor{0.0f};
  bool anchorFromConnectPoint = true;
  // The service brakes follow the pedal of the towing truck, as its own do (see there).
  float brakeForcePerLoad = 0.6f;
  float brakeTorque = 20000.0f;  // N m per wheel, the most one brake can give
  float parkingBrakeTorque = 30000.0f;
  float pitchLimit = 20.0f;  // degrees the trailer may nod against the truck
  float rollLimit = 4.0f;
  // Air resistance the trailer adds to its truck's: behind the cab most of the air is already
  // parted, so what is left is the gap, the sides and the wake.
  float frontalArea = 10.0f;  // m^2
  float dragCoefficient = 0.1f;

  // Hitches the trailer to `truck`: a joint from this trailer's king pin to `connectedAnchor`
  // in the truck's frame (the truck's own "Static/ConnectPoint" local position when omitted).
  // The trailer stays where it is; the caller places it at the hitch first. Returns false when
  // either side has no body.
  bool connect(VehicleController& truck);
  bool connect(VehicleController& truck, glm::vec3 connectedAnchor);
  // Unhitches: the joint goes, the parking brake holds the trailer.
  void disconnect();
  // Makes `truck` the towing truck and re-links every wheel's brake to it (a changed truck).
  void towBy(VehicleController& truck);
  // The joint (null when unhitched), for the camera's angle and tests.
  JointId joint() const { return joint_; }
  // Yaw of the trailer relative to the truck, degrees (0 in line, positive turned right).
  float articulationAngle() const;
  void refreshWheels();

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onDisable() override;

 private:
  bool makeJoint(VehicleController& truck, glm::vec3 connectedAnchor);
  glm::vec3 kingPin() const;
  void driveWheels(PhysicsWorld& world, BodyId body, float dt);
  void restWheels(PhysicsWorld& world, BodyId body);

  Ref<Rigidbody> rigidbody_;
  std::vector<Ref<VehicleWheel>> wheels_;
  JointId joint_;
  bool holding_ = false;
};

// The truck's hitch point in its own frame: the local position of its "Static/ConnectPoint"
// (x ignored, the hitch sits on the centre line), or the origin when it has none.
glm::vec3 hitchPointOf(const GameObject& truck);

}  // namespace lh
