/*
 * Turns the component's fields into one joint in the physics world and keeps only its handle,
 * joint_. fixedUpdate polls: while the handle is not valid it tries to make the joint from
 * describe, and otherwise it does nothing. release destroys the joint and clears the handle, so
 * setDrives gets its new values in by letting the next fixedUpdate build again.
 * applyTargetRotation passes the target into the live joint; other fields edited after the joint
 * is made wait for the next build.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace lh {

namespace {
// Indexed by the numeric value of JointMotion, so the order here has to follow the enumerators.
const char* const motionNames[] = {"Locked", "Limited", "Free"};
}  // namespace

void to_json(nlohmann::json& json, const JointMotion& motion) { json = motionNames[int(motion)]; }

// Unknown names are refused: a misspelt axis must not silently lock.
void from_json(const nlohmann::json& json, JointMotion& motion) {
  for (int i = 0; i < 3; ++i) {
    // The type test comes first so that a number or null ends in the error below instead of the
    // library's own type error.
    if (json.is_string() && json.get<std::string>() == motionNames[i]) {
      motion = JointMotion(i);
      return;
    }
  }
  throw std::invalid_argument("expected \"Locked\", \"Limited\" or \"Free\"");
}

JointDef ConfigurableJoint::describe(BodyId body, BodyId connected) const {
  // Members not set below, such as axes and collideConnected, keep their defaults.
  JointDef def = defaultJointDef();
  def.body = body;
  def.connectedBody = connected;
  def.anchor = anchor;
  def.connectedAnchor = connectedAnchor;
  def.linearMotion = {xMotion, yMotion, zMotion};
  def.angularMotion = {angularXMotion, angularYMotion, angularZMotion};
  // A limit of 0.5 gives the range -0.5 to 0.5.
  def.linearLower = -linearLimit;
  def.linearUpper = linearLimit;
  def.angularLower = -angularLimit;
  def.angularUpper = angularLimit;
  def.angularDrives[0] = {angularXSpring, angularXDamper, angularMaximumForce};
  def.angularDrives[1] = def.angularDrives[2] = {angularSpring, angularDamper, angularMaximumForce};
  def.targetRotation = targetRotation;
  def.breakForce = breakForce;
  return def;
}

void ConfigurableJoint::fixedUpdate() {
  PhysicsSystem* system = PhysicsSystem::current();
  // A broken joint keeps a valid handle until it is destroyed, so it is not remade here.
  if (!system || system->world().isValid(joint_)) return;
  const Rigidbody* own = gameObject().getComponent<Rigidbody>();
  const BodyId body = own ? own->body() : BodyId{};
  const BodyId connected = connectedBody ? connectedBody->body() : BodyId{};
  // Bodies join the world at the start of a fixed step; wait until both sides are there.
  if (!system->world().isValid(body) || (connectedBody && !system->world().isValid(connected)))
    return;
  joint_ = system->world().createJoint(describe(body, connected));
}

void ConfigurableJoint::applyTargetRotation() {
  // Before the joint is made this changes nothing; describe picks up targetRotation later.
  if (PhysicsSystem* system = PhysicsSystem::current())
    system->world().setJointDriveTarget(joint_, targetRotation);
}

void ConfigurableJoint::setDrives(const JointDrive& x, const JointDrive& yz) {
  angularXSpring = x.spring;
  angularXDamper = x.damper;
  angularSpring = yz.spring;
  angularDamper = yz.damper;
  // One cap serves all three axes, so the smaller wins: 50 for x and 20 for yz gives 20
  // everywhere.
  angularMaximumForce = std::min(x.maxForce, yz.maxForce);
  release();
}

void ConfigurableJoint::release() {
  if (PhysicsSystem* system = PhysicsSystem::current()) system->world().destroyJoint(joint_);
  joint_ = {};
}

void ConfigurableJoint::onDisable() { release(); }
void ConfigurableJoint::onDestroy() { release(); }

void registerJointComponent(ComponentRegistry& registry) {
  registry.add<ConfigurableJoint>("ConfigurableJoint")
      .field("connectedBody", &ConfigurableJoint::connectedBody)
      .field("anchor", &ConfigurableJoint::anchor)
      .field("connectedAnchor", &ConfigurableJoint::connectedAnchor)
      .field("xMotion", &ConfigurableJoint::xMotion)
      .field("yMotion", &ConfigurableJoint::yMotion)
      .field("zMotion", &ConfigurableJoint::zMotion)
      .field("angularXMotion", &ConfigurableJoint::angularXMotion)
      .field("angularYMotion", &ConfigurableJoint::angularYMotion)
      .field("angularZMotion", &ConfigurableJoint::angularZMotion)
      .field("linearLimit", &ConfigurableJoint::linearLimit)
      .field("angularLimit", &ConfigurableJoint::angularLimit)
      .field("angularXSpring", &ConfigurableJoint::angularXSpring)
      .field("angularXDamper", &ConfigurableJoint::angularXDamper)
      .field("angularSpring", &ConfigurableJoint::angularSpring)
      .field("angularDamper", &ConfigurableJoint::angularDamper)
      .field("angularMaximumForce", &ConfigurableJoint::angularMaximumForce)
      .field("targetRotation", &ConfigurableJoint::targetRotation)
      .field("breakForce", &ConfigurableJoint::breakForce);
}

}  // namespace lh
