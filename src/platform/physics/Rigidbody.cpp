/*
 * Passes velocity, force and sleep calls on to the current physics world, naming the body by
 * body_, and keeps no copy of the results. With no current PhysicsSystem the getters return zero
 * or false and the other calls reach no world. onEnable and onDisable hand the component itself to
 * the system, which as a friend can reach body_ and written_.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"

namespace lh {
namespace {

// Looked up again at each use, so no pointer to a world is held between calls; null when no system
// is current.
PhysicsWorld* worldOf() {
  PhysicsSystem* system = PhysicsSystem::current();
  return system ? &system->world() : nullptr;
}

}  // namespace

glm::vec3 Rigidbody::velocity() const {
  return worldOf() ? worldOf()->linearVelocity(body_) : glm::vec3(0);
}
void Rigidbody::velocity(glm::vec3 value) {
  if (worldOf()) worldOf()->setLinearVelocity(body_, value);
}
glm::vec3 Rigidbody::angularVelocity() const {
  return worldOf() ? worldOf()->angularVelocity(body_) : glm::vec3(0);
}
void Rigidbody::angularVelocity(glm::vec3 value) {
  if (worldOf()) worldOf()->setAngularVelocity(body_, value);
}
void Rigidbody::setKinematic(bool value) {
  // Set even without a world, so the choice is there to be read when the body is enabled later.
  isKinematic = value;
  if (worldOf()) worldOf()->setBodyType(body_, value ? BodyType::Kinematic : BodyType::Dynamic);
}
void Rigidbody::addForce(glm::vec3 force) {
  if (worldOf()) worldOf()->applyForce(body_, force);
}
void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint) {
  if (worldOf()) worldOf()->applyForceAtPoint(body_, force, worldPoint);
}
void Rigidbody::addTorque(glm::vec3 torque) {
  if (worldOf()) worldOf()->applyTorque(body_, torque);
}
void Rigidbody::addImpulse(glm::vec3 impulse) {
  if (worldOf()) worldOf()->applyImpulse(body_, impulse);
}
glm::vec3 Rigidbody::getPointVelocity(glm::vec3 worldPoint) const {
  return worldOf() ? worldOf()->pointVelocity(body_, worldPoint) : glm::vec3(0);
}
void Rigidbody::sleep() {
  if (worldOf()) worldOf()->sleep(body_);
}
void Rigidbody::wakeUp() {
  if (worldOf()) worldOf()->wake(body_);
}
bool Rigidbody::isSleeping() const { return worldOf() && !worldOf()->isAwake(body_); }

void Rigidbody::onEnable() {
  if (PhysicsSystem* system = PhysicsSystem::current()) system->bodyEnabled(*this);
}
void Rigidbody::onDisable() {
  if (PhysicsSystem* system = PhysicsSystem::current()) system->bodyDisabled(*this);
}

}  // namespace lh
