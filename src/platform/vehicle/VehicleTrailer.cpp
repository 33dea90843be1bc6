/*
 * Hitches a trailer body to a truck through one physics joint and steps the trailer's own wheels.
 * connect makes the joint first, then links both sides and raises isTrailerConnected. fixedUpdate
 * reads that flag, rebuilds a lost joint and hands the wheels their brake torque, mass share and
 * hold state. Hitched, brake and hold depend on the truck; unhitched, the parking torque applies.
 * The component owns the joint handle: disconnect and onDisable destroy the joint, and makeJoint
 * replaces it.
 */
#include "platform/vehicle/VehicleTrailer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleMath.h"
#include "platform/vehicle/VehicleWheel.h"

namespace lh {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
// Two speeds in m/s, so that the hold does not flicker: it begins below 0.3 and, once on, lasts
// until 1.5.
constexpr float kHoldSpeed = 0.3f;
constexpr float kReleaseSpeed = 1.5f;

PhysicsWorld* currentWorld() {
  PhysicsSystem* system = PhysicsSystem::current();
  return system ? &system->world() : nullptr;
}

glm::vec3 connectPointIn(const GameObject& vehicle) {
  const GameObject* point = vehicle.find("Static/ConnectPoint");
  if (point == nullptr) return glm::vec3(0.0f);
  // The point sits under "Static", so its world position is brought into the vehicle's own frame,
  // whatever offset the parent has.
  return vehicle.transform().inverseTransformPoint(point->transform().position());
}

}  // namespace

glm::vec3 hitchPointOf(const GameObject& truck) {
  glm::vec3 p = connectPointIn(truck);
  return {0.0f, p.y, p.z};
}

void VehicleTrailer::awake() { rigidbody_ = gameObject().getComponent<Rigidbody>(); }

void VehicleTrailer::start() { refreshWheels(); }

void VehicleTrailer::onDisable() {
  if (PhysicsWorld* world = currentWorld(); world && !joint_.isNull()) world->destroyJoint(joint_);
  // Only the joint goes here. The flag and the truck link stay, so fixedUpdate can rebuild the
  // hitch when the component runs again.
  joint_ = {};
}

void VehicleTrailer::refreshWheels() {
  wheels_.clear();
  for (VehicleWheel* wheel : gameObject().getComponentsInChildren<VehicleWheel>()) {
    // Wheels that belong to another body below this object are left out; they must not push on
    // this trailer.
    if (wheel->gameObject().getComponentInParent<Rigidbody>() != rigidbody_.get()) continue;
    wheels_.emplace_back(wheel);
  }
}

glm::vec3 VehicleTrailer::kingPin() const {
  return anchorFromConnectPoint ? connectPointIn(gameObject()) : anchor;
}

bool VehicleTrailer::connect(VehicleController& truck) {
  return connect(truck, hitchPointOf(truck.gameObject()));
}

bool VehicleTrailer::connect(VehicleController& truck, glm::vec3 connectedAnchor) {
  // Bodies are made at the start of the next physics step; a trailer spawned this frame needs
  // its body now to be hitched.
  if (PhysicsSystem* system = PhysicsSystem::current()) system->flush();
  // Links and flag are set only once the joint exists, so a failed call leaves them as they were.
  if (!makeJoint(truck, connectedAnchor)) return false;
  towBy(truck);
  truck.trailer(this);
  isTrailerConnected = true;
  return true;
}

bool VehicleTrailer::makeJoint(VehicleController& truck, glm::vec3 connectedAnchor) {
  PhysicsWorld* world = currentWorld();
  if (world == nullptr || !rigidbody_ || !world->isValid(rigidbody_->body()) ||
      !world->isValid(truck.body())) {
    return false;
  }
  // An earlier joint is removed before its handle is overwritten, otherwise two joints would hold
  // the trailer and one could no longer be reached.
  if (!joint_.isNull()) world->destroyJoint(joint_);
  JointDef def = defaultJointDef();
  def.body = rigidbody_->body();
  def.connectedBody = truck.body();
  def.anchor = kingPin();
  def.connectedAnchor = connectedAnchor;
  // The joint's x axis stands upright so the trailer turns freely about it; y is the nod and
  // z the roll (the middle axis is the one limited to less than a right angle).
  def.axes = glm::angleAxis(90.0f * kDegrees, glm::vec3(0.0f, 0.0f, 1.0f));
  def.angularMotion = {JointMotion::Free, JointMotion::Limited, JointMotion::Limited};
  def.angularLower = {0.0f, -pitchLimit, -rollLimit};
  def.angularUpper = {0.0f, pitchLimit, rollLimit};
  joint_ = world->createJoint(def);
  return !joint_.isNull();
}

void VehicleTrailer::disconnect() {
  if (PhysicsWorld* world = currentWorld(); world && !joint_.isNull()) world->destroyJoint(joint_);
  joint_ = {};
  // The truck is released only if it still names this trailer, so a newer hitch to another one
  // survives. carController is kept as the truck that last towed.
  if (VehicleController* truck = carController.get(); truck && truck->trailer() == this) {
    truck->trailer(nullptr);
  }
  isTrailerConnected = false;
}

void VehicleTrailer::towBy(VehicleController& truck) {
  carController = &truck;
  // A trailer hitched before its start has no wheel list yet, so it is collected here.
  if (wheels_.empty()) refreshWheels();
  for (Ref<VehicleWheel>& wheel : wheels_) {
    if (wheel) wheel->carController = &truck;
  }
}

float VehicleTrailer::articulationAngle() const {
  VehicleController* truck = carController.get();
  if (truck == nullptr) return 0.0f;
  glm::vec3 own = transform().forward();
  glm::vec3 towing = truck->transform().forward();
  float yawOwn = std::atan2(own.x, own.z);
  float yawTruck = std::atan2(towing.x, towing.z);
  // The difference of two headings can pass half a turn: 170 against -170 gives 340, which the
  // loops bring to -20.
  float angle = (yawOwn - yawTruck) / kDegrees;
  while (angle > 180.0f) angle -= 360.0f;
  while (angle < -180.0f) angle += 360.0f;
  return angle;
}

void VehicleTrailer::fixedUpdate() {
  PhysicsWorld* world = currentWorld();
  float dt = Time::deltaTime();
  if (world == nullptr || !rigidbody_ || dt <= 0.0f) return;
  BodyId body = rigidbody_->body();
  if (!world->isValid(body)) return;
  if (world->bodyType(body) == BodyType::Kinematic) return restWheels(*world, body);
  if (world->bodyType(body) != BodyType::Dynamic) return;
  if (isTrailerConnected && (joint_.isNull() || world->isJointBroken(joint_))) {
    // Hitched by the flag alone (restored, or the joint went): rebuild it from the tow truck.
    if (VehicleController* truck = carController.get()) {
      // The result is not needed: if the joint cannot be made, the same test tries again on the
      // next step.
      makeJoint(*truck, hitchPointOf(truck->gameObject()));
    }
  }
  driveWheels(*world, body, dt);
  world->applyForce(body, airResistance(world->linearVelocity(body), dragCoefficient, frontalArea));
}

// A waiting trailer is held kinematic where it was put: its wheels only show where they stand.
void VehicleTrailer::restWheels(PhysicsWorld& world, BodyId body) {
  if (wheels_.empty()) return;
  const Pose pose = world.pose(body);
  QueryFilter filter;
  // The wheels' ground queries must not hit the trailer itself.
  filter.ignoreBody = body;
  for (Ref<VehicleWheel>& wheel : wheels_) {
    if (wheel && wheel->isActiveAndEnabled())
      restWheel(world, pose, wheel->mountedOn(gameObject()), wheel->state(), filter);
  }
}

void VehicleTrailer::driveWheels(PhysicsWorld& world, BodyId body, float dt) {
  if (wheels_.empty()) return;
  Pose pose = world.pose(body);
  glm::vec3 v = world.linearVelocity(body);
  bool slow = glm::length(v) < (holding_ ? kReleaseSpeed : kHoldSpeed);
  VehicleController* truck = isTrailerConnected ? carController.get() : nullptr;
  // While hitched, the trailer may hold only if the truck holds too; otherwise its pinned wheels
  // would drag on a truck that is pulling away. On its own, low speed is enough.
  holding_ = truck ? (slow && truck->holding()) : slow;
  float massShare = world.mass(body) / float(wheels_.size());
  QueryFilter filter;
  filter.ignoreBody = body;
  for (Ref<VehicleWheel>& wheel : wheels_) {
    if (!wheel || !wheel->isActiveAndEnabled()) continue;
    // The wheel's own link, set by towBy, comes first; a wheel without one follows the towing
    // truck.
    VehicleController* pedal = wheel->carController ? wheel->carController.get() : truck;
    WheelDrive drive;
    const WheelDesign& design = wheel->mountedOn(gameObject());
    // The service brake uses the load found in the wheel's state before stepWheel runs for this
    // step. Unhitched, the full parking torque applies at any speed, not only while holding.
    drive.brakeTorque =
        truck ? serviceBrakeTorque(pedal ? pedal->appliedBrake() : 0.0f, brakeForcePerLoad,
                                   wheel->state().load, design.radius, brakeTorque)
              : parkingBrakeTorque;
    drive.massShare = massShare;
    drive.hold = holding_;
    stepWheel(world, body, pose, design, wheel->state(), drive, dt, filter);
  }
}

}  // namespace lh
