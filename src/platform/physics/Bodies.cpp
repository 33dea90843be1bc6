// Rigid bodies: one Bullet rigid body per body, whose compound shape holds the solid colliders.
// Bullet places a body at its centre of mass; the handle-facing pose is the body's own frame.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/physics/WorldImpl.h"

namespace lh {

namespace {

bool isFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Gate for poses handed in by callers: NaN, infinity or a near-zero quaternion would spread from
// one body through the solver, and such a quaternion has no direction to normalize.
bool isUsablePose(const Pose& p) {
  const glm::quat& q = p.rotation;
  return isFinite(p.position) && std::isfinite(q.w) && isFinite(glm::vec3(q.x, q.y, q.z)) &&
         glm::length(q) > 1e-6f;
}

Pose normalized(const Pose& p) { return Pose{p.position, glm::normalize(p.rotation)}; }

}  // namespace

// Undoes the shift that writePose applies. With a centre of mass of (1, 0, 0), a quarter turn that
// takes x to y and a Bullet origin of (0, 5, 0), the rotated offset is (0, 1, 0) and the body's
// own frame sits at (0, 4, 0).
Pose PhysicsWorld::Impl::readPose(const BodyRecord& b) const {
  const btTransform& t = b.rigid->getWorldTransform();
  Pose pose = toPose(t);
  pose.position -= pose.rotation * b.centerOfMass;
  return pose;
}

// Places the Bullet body so that readPose gives `pose` back. With `teleport` the recorded poses,
// the interpolation state and the sleep state are reset as well; without it the caller has to look
// after previousPose and currentPose.
void PhysicsWorld::Impl::writePose(BodyRecord& b, const Pose& pose, bool teleport) {
  btTransform t = toBt(pose) * btTransform(btQuaternion::getIdentity(), toBt(b.centerOfMass));
  b.rigid->setWorldTransform(t);
  if (teleport) {
    // Without this Bullet would read the jump as velocity (kinematic) or sweep across it.
    b.rigid->setInterpolationWorldTransform(t);
    // Both ends are set, or interpolatedPose would draw the body sliding from the old place to the
    // new one.
    b.previousPose = b.currentPose = pose;
    if (b.type != BodyType::Static) b.rigid->activate(true);
    // After sleep() has forced the sleeping state, activate() leaves the body merely active, free
    // to doze off again, so the no-sleep state has to be forced back.
    if (b.type == BodyType::Dynamic && !b.allowSleep) {
      b.rigid->forceActivationState(DISABLE_DEACTIVATION);
    }
  }
  // Refreshes the broad phase bounds now, so a query made before the next step finds the body at
  // its new place.
  if (b.inWorld) world->updateSingleAabb(b.rigid.get());
  syncFollowers(b);
}

// Followers are Bullet objects of their own and do not move with the compound. Call this after the
// body's transform is written, since colliderWorldTransform reads it back through readPose.
void PhysicsWorld::Impl::syncFollowers(BodyRecord& b) {
  for (uint32_t slot : b.followers) {
    ColliderRecord& c = colliders[slot];
    c.object->setWorldTransform(colliderWorldTransform(c));
    if (c.inWorld) world->updateSingleAabb(c.object.get());
  }
}

// Places the compound's children about the centre of mass, then derives the inertia from them. The
// first part is needed for static and kinematic bodies too, so the early return comes after it.
// Call it whenever a child, its local pose, the mass or the centre of mass changes.
void PhysicsWorld::Impl::updateMassProperties(BodyRecord& b) {
  btTransform shift(btQuaternion::getIdentity(), toBt(-b.centerOfMass));
  float totalVolume = 0.0f;
  for (size_t i = 0; i < b.children.size(); ++i) {
    ColliderRecord& c = colliders[b.children[i]];
    // Relies on children[i] and compound child i being the same collider. The false puts off the
    // bounds, which are recomputed once after the loop.
    b.compound->updateChildTransform(static_cast<int>(i), shift * toBt(c.localPose) * c.shapeOffset,
                                     false);
    totalVolume += c.volume;
  }
  b.compound->recalculateLocalAabb();
  if (b.type != BodyType::Dynamic) return;

  // Mass is shared by volume; each collider adds its own inertia, turned into the body's axes
  // and moved to the centre of mass. Bullet takes the diagonal only.
  glm::mat3 inertia(0.0f);
  for (size_t i = 0; i < b.children.size(); ++i) {
    const ColliderRecord& c = colliders[b.children[i]];
    // A 10 kg body with volumes 3 and 1 gives its colliders 7.5 and 2.5. Without children the loop
    // does not run, so a zero total is not divided by.
    float m = b.mass * c.volume / totalVolume;
    btVector3 local;
    c.shape->calculateLocalInertia(m, local);
    const btTransform& t = b.compound->getChildTransform(static_cast<int>(i));
    glm::mat3 r = glm::mat3_cast(toGlm(t.getRotation()));
    // The child transforms were shifted above, so this origin is already the arm from the centre
    // of mass.
    glm::vec3 d = toGlm(t.getOrigin());
    glm::mat3 diagonal(0.0f);
    diagonal[0][0] = local.x();
    diagonal[1][1] = local.y();
    diagonal[2][2] = local.z();
    // Rotated inertia plus the parallel axis term: a share of 2 at d = (0, 3, 0) adds 2 * 9 = 18
    // about x and z and nothing about y.
    inertia += r * diagonal * glm::transpose(r) +
               m * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
  }
  btVector3 diagonal(inertia[0][0], inertia[1][1], inertia[2][2]);
  float fallback = 0.1f * b.mass;  // a solid ball of half a metre, for a body without colliders
  for (int axis = 0; axis < 3; ++axis) {
    // Written as a negated comparison so that NaN takes the fallback as well.
    if (!(diagonal[axis] > 1e-6f)) diagonal[axis] = fallback;
  }
  b.rigid->setMassProps(b.mass, diagonal);
  // The world-space inertia is cached from the local one and the rotation, so it must be renewed
  // after the mass properties change.
  b.rigid->updateInertiaTensor();
}

// Brings flags, mass, gravity and activation in line with b.type. Run it while the body is out of
// the world: its broad phase category is picked in addBodyToWorld and would otherwise stay that of
// the old type.
void PhysicsWorld::Impl::applyBodyType(BodyRecord& b) {
  int flags = b.rigid->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.rigid->setCollisionFlags(flags);
  if (b.type == BodyType::Dynamic) {
    updateMassProperties(b);
  } else {
    // Zero mass makes the body immovable to the solver; leftover velocities are cleared so that a
    // body that was moving does not keep its old speed.
    b.rigid->setMassProps(0.0f, btVector3(0, 0, 0));
    b.rigid->setLinearVelocity(btVector3(0, 0, 0));
    b.rigid->setAngularVelocity(btVector3(0, 0, 0));
    // Still needed without mass, because it positions the compound's children.
    updateMassProperties(b);
  }
  bool gravityOn = b.type == BodyType::Dynamic && b.useGravity;
  // Bullet gives a dynamic body the world's gravity as it is added unless this flag is set, so a
  // zero gravity alone would not outlast addBodyToWorld.
  b.rigid->setFlags(gravityOn ? 0 : BT_DISABLE_WORLD_GRAVITY);
  b.rigid->setGravity(gravityOn ? toBt(def.gravity) : btVector3(0, 0, 0));
  if (b.type == BodyType::Kinematic || (b.type == BodyType::Dynamic && !b.allowSleep)) {
    // Forced, because the ordinary setter refuses to leave DISABLE_DEACTIVATION, which a body may
    // carry from its former type.
    b.rigid->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.rigid->forceActivationState(b.type == BodyType::Static ? ISLAND_SLEEPING : ACTIVE_TAG);
  }
}

// Adds the body, then its enabled followers, then brings its joints up to date. A second call does
// nothing. The category is worked out afresh here, which is why a change of type goes through
// removal and adding.
void PhysicsWorld::Impl::addBodyToWorld(BodyRecord& b) {
  if (b.inWorld) return;
  int category = bodyCategory(b);
  world->addRigidBody(b.rigid.get(), category, categoryFilterMask(category));
  b.inWorld = true;
  for (uint32_t slot : b.followers) {
    if (colliders[slot].enabled) addStandalone(colliders[slot]);
  }
  for (uint32_t slot : b.joints) syncJointPresence(joints[slot]);
}

// Takes things out in the reverse order of dependence: followers first, then the joints are synced
// with inWorld already false, and the rigid body last. The record and its lists stay, so
// addBodyToWorld can restore it.
void PhysicsWorld::Impl::removeBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  for (uint32_t slot : b.followers) removeStandalone(colliders[slot]);
  b.inWorld = false;
  for (uint32_t slot : b.joints) syncJointPresence(joints[slot]);
  world->removeRigidBody(b.rigid.get());
}

// Checks the definition before a slot is taken, so a rejected one leaves no trace and yields a
// null id. The record is filled first because applyBodyType and writePose work from it; the body
// enters the world last, with its pose and velocity set.
BodyId PhysicsWorld::createBody(const BodyDef& def) {
  bool massOk = def.type != BodyType::Dynamic || (def.mass > 0.0f && std::isfinite(def.mass));
  if (!massOk || !isUsablePose(def.pose) || !isFinite(def.centerOfMass)) {
    log::error("physics: createBody rejected (mass must be > 0, pose finite)");
    return {};
  }
  Impl& w = *impl_;
  uint32_t slot = allocateSlot(w.bodies, w.freeBodies);
  BodyRecord& b = w.bodies[slot];
  b.alive = true;
  b.type = def.type;
  // Kept for a kinematic body too: one that turns dynamic later (a trailer coupled from its
  // landing legs) weighs what it was given, not a fallback kilogram.
  b.mass = def.mass > 0.0f && std::isfinite(def.mass) ? def.mass : 1.0f;
  b.linearDrag = std::max(0.0f, def.linearDrag);
  b.angularDrag = std::max(0.0f, def.angularDrag);
  b.centerOfMass = def.centerOfMass;
  b.allowSleep = def.allowSleep;
  b.useGravity = def.useGravity;
  b.userData = def.userData;
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  btRigidBody::btRigidBodyConstructionInfo info(def.type == BodyType::Dynamic ? b.mass : 0.0f,
                                                nullptr, b.compound.get());
  info.m_linearDamping = 0.0f;  // drag is applied our way before each step
  info.m_angularDamping = 0.0f;
  b.rigid = std::make_unique<btRigidBody>(info);
  // Slot and role are the way back from a Bullet object to its record; colliderOf and objectLayers
  // depend on them.
  b.rigid->setUserIndex(static_cast<int>(slot));
  b.rigid->setUserIndex2(static_cast<int>(ObjectRole::Body));
  b.rigid->setSleepingThresholds(def.sleepLinearSpeed, def.sleepAngularSpeed);
  // Bullet runs its contact-added callback just for contacts where an object carries this flag.
  b.rigid->setCollisionFlags(b.rigid->getCollisionFlags() |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  w.applyBodyType(b);
  w.writePose(b, normalized(def.pose), true);
  if (def.type == BodyType::Dynamic) {
    b.rigid->setLinearVelocity(toBt(def.linearVelocity));
    b.rigid->setAngularVelocity(toBt(def.angularVelocity));
  }
  w.addBodyToWorld(b);
  return b.id();
}

// Order matters: joints go while the body still exists, touches end while the colliders are still
// there to be named, and slots are freed after the Bullet objects have left the world.
void PhysicsWorld::destroyBody(BodyId id) {
  Impl& w = *impl_;
  BodyRecord* b = w.body(id);
  if (b == nullptr) return;
  // A copy, so the loop holds up if destroying a joint edits the body's own list.
  std::vector<uint32_t> joints = b->joints;
  for (uint32_t slot : joints) destroyJoint(w.joints[slot].id());
  std::vector<uint32_t> owned = b->children;
  owned.insert(owned.end(), b->followers.begin(), b->followers.end());
  for (uint32_t slot : owned) w.endTouchesOf(slot);
  w.removeBodyFromWorld(*b);
  for (uint32_t slot : owned) w.releaseCollider(w.colliders[slot]);
  freeSlot(w.bodies, w.freeBodies, id.index);
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->body(id) != nullptr; }

// An unknown id reads as Static, so use isValid to tell the two apart.
BodyType PhysicsWorld::bodyType(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? b->type : BodyType::Static;
}

// Leaves the world and comes back, so that the body and its followers are paired by their new
// categories. A disabled body changes type but stays out.
void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
  Impl& w = *impl_;
  BodyRecord* b = w.body(id);
  if (b == nullptr || b->type == type) return;
  bool wasInWorld = b->inWorld;
  w.removeBodyFromWorld(*b);
  b->type = type;
  if (type == BodyType::Dynamic && !(b->mass > 0.0f)) b->mass = 1.0f;
  w.applyBodyType(*b);
  // Followers change between moving and static, which changes what they may pair with.
  for (uint32_t slot : b->followers) {
    ColliderRecord& c = w.colliders[slot];
    int flags = c.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Followers of a dynamic body are kinematic as well: syncFollowers places them, not the
    // solver.
    flags |= type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                      : btCollisionObject::CF_KINEMATIC_OBJECT;
    c.object->setCollisionFlags(flags);
  }
  if (wasInWorld) w.addBodyToWorld(*b);
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
  Impl& w = *impl_;
  BodyRecord* b = w.body(id);
  if (b == nullptr || b->enabled == enabled) return;
  b->enabled = enabled;
  if (!enabled) {
    // Touches are ended before the removal, while both sides are still in the world.
    for (uint32_t slot : b->children) w.endTouchesOf(slot);
    for (uint32_t slot : b->followers) w.endTouchesOf(slot);
    w.removeBodyFromWorld(*b);
  } else {
    w.addBodyToWorld(*b);
    // Same place, but written as a teleport to refresh bounds, wake the body and drop stale
    // interpolation. It follows the adding because writePose updates bounds for bodies in the
    // world.
    w.writePose(*b, w.readPose(*b), true);
  }
}

bool PhysicsWorld::isBodyEnabled(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b && b->enabled;
}

// Gives the recorded pose, the one interpolatedPose reaches at alpha 1, rather than reading
// Bullet's transform.
Pose PhysicsWorld::pose(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? b->currentPose : Pose{};
}

void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
  BodyRecord* b = impl_->body(id);
  if (b == nullptr || !isUsablePose(pose)) return;
  impl_->writePose(*b, normalized(pose), true);
}

// Just stores the target; pose() does not change here. A second call before the target is used
// replaces the first.
void PhysicsWorld::moveKinematic(BodyId id, const Pose& target) {
  BodyRecord* b = impl_->body(id);
  if (b == nullptr || b->type != BodyType::Kinematic || !isUsablePose(target)) return;
  b->kinematicTarget = normalized(target);
  b->hasKinematicTarget = true;
}

Pose PhysicsWorld::interpolatedPose(BodyId id, float alpha) const {
  const BodyRecord* b = impl_->body(id);
  if (b == nullptr) return Pose{};
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Between x = 2 and x = 4 an alpha of 0.25 gives 2.5. The clamp rules out extrapolation past the
  // current pose.
  return Pose{glm::mix(b->previousPose.position, b->currentPose.position, alpha),
              glm::slerp(b->previousPose.rotation, b->currentPose.rotation, alpha)};
}

// Reads 0 for static and kinematic bodies even though their record keeps a mass for a later change
// to dynamic.
float PhysicsWorld::mass(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return (b && b->type == BodyType::Dynamic) ? b->mass : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
  BodyRecord* b = impl_->body(id);
  // The negated comparison turns NaN away together with zero and negative masses.
  if (b == nullptr || b->type != BodyType::Dynamic || !(mass > 0.0f) || !std::isfinite(mass)) {
    return;
  }
  b->mass = mass;
  impl_->updateMassProperties(*b);
}

glm::vec3 PhysicsWorld::centerOfMass(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? b->centerOfMass : glm::vec3(0.0f);
}

void PhysicsWorld::setCenterOfMass(BodyId id, glm::vec3 local) {
  BodyRecord* b = impl_->body(id);
  if (b == nullptr || !isFinite(local)) return;
  Pose pose = impl_->readPose(*b);  // read with the old offset: the body itself stays put
  b->centerOfMass = local;
  // Moves the children back by the new offset, and writePose then moves Bullet's origin forward by
  // it, so the shapes stay where they were. Going from 0 to (0, -0.5, 0) on an unrotated body at
  // the origin puts Bullet's origin at y = -0.5. As a teleport this also wakes the body.
  impl_->updateMassProperties(*b);
  impl_->writePose(*b, pose, true);
}

glm::vec3 PhysicsWorld::worldCenterOfMass(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? toGlm(b->rigid->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

float PhysicsWorld::linearDrag(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? b->linearDrag : 0.0f;
}
void PhysicsWorld::setLinearDrag(BodyId id, float drag) {
  // Takes effect without touching Bullet, whose own damping stays 0. With 0 as the first argument,
  // std::max turns NaN into 0 too.
  if (BodyRecord* b = impl_->body(id)) b->linearDrag = std::max(0.0f, drag);
}
float PhysicsWorld::angularDrag(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? b->angularDrag : 0.0f;
}
void PhysicsWorld::setAngularDrag(BodyId id, float drag) {
  if (BodyRecord* b = impl_->body(id)) b->angularDrag = std::max(0.0f, drag);
}

void PhysicsWorld::setUseGravity(BodyId id, bool use) {
  BodyRecord* b = impl_->body(id);
  if (b == nullptr || b->useGravity == use) return;
  // Remembered for other body types too; applyBodyType picks it up if the body turns dynamic.
  b->useGravity = use;
  bool gravityOn = b->type == BodyType::Dynamic && use;
  b->rigid->setFlags(gravityOn ? 0 : BT_DISABLE_WORLD_GRAVITY);
  b->rigid->setGravity(gravityOn ? toBt(impl_->def.gravity) : btVector3(0, 0, 0));
  // A body asleep in mid-air or at rest would not notice the change until something woke it.
  if (b->type == BodyType::Dynamic) b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? toGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* b = impl_->body(id);
  if (b == nullptr || b->type != BodyType::Dynamic || !isFinite(velocity)) return;
  b->rigid->setLinearVelocity(toBt(velocity));
  // Setting zero does not wake a sleeper, so stopping a resting body costs nothing.
  if (glm::dot(velocity, velocity) > 0.0f) b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? toGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity) {
  BodyRecord* b = impl_->body(id);
  if (b == nullptr || b->type != BodyType::Dynamic || !isFinite(velocity)) return;
  b->rigid->setAngularVelocity(toBt(velocity));
  if (glm::dot(velocity, velocity) > 0.0f) b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::pointVelocity(BodyId id, glm::vec3 worldPoint) const {
  const BodyRecord* b = impl_->body(id);
  if (b == nullptr) return glm::vec3(0.0f);
  // Velocity v plus spin w cross arm, the arm taken from the centre of mass: v = (1, 0, 0), w =
  // (0, 0, 2) and arm (0, 1, 0) give (-1, 0, 0).
  btVector3 arm = toBt(worldPoint) - b->rigid->getWorldTransform().getOrigin();
  return toGlm(b->rigid->getVelocityInLocalPoint(arm));
}

// Forces and impulses reach dynamic bodies only; each wakes the body it moves.
static btRigidBody* pushable(PhysicsWorld::Impl& w, BodyId id) {
  BodyRecord* b = w.body(id);
  if (b == nullptr || b->type != BodyType::Dynamic) return nullptr;
  b->rigid->activate(true);
  return b->rigid.get();
}

// Bullet wants the point as a world-axis offset from the centre of mass, not as a position.
static btVector3 armTo(btRigidBody* rigid, glm::vec3 worldPoint) {
  return toBt(worldPoint) - rigid->getWorldTransform().getOrigin();
}

// Forces and torques add up in Bullet and act during the step; the impulses below change the
// velocity at once.
void PhysicsWorld::applyForce(BodyId id, glm::vec3 force) {
  if (btRigidBody* r = pushable(*impl_, id)) r->applyCentralForce(toBt(force));
}
void PhysicsWorld::applyForceAtPoint(BodyId id, glm::vec3 force, glm::vec3 worldPoint) {
  if (btRigidBody* r = pushable(*impl_, id)) r->applyForce(toBt(force), armTo(r, worldPoint));
}
void PhysicsWorld::applyTorque(BodyId id, glm::vec3 torque) {
  if (btRigidBody* r = pushable(*impl_, id)) r->applyTorque(toBt(torque));
}
void PhysicsWorld::applyImpulse(BodyId id, glm::vec3 impulse) {
  if (btRigidBody* r = pushable(*impl_, id)) r->applyCentralImpulse(toBt(impulse));
}
void PhysicsWorld::applyImpulseAtPoint(BodyId id, glm::vec3 impulse, glm::vec3 worldPoint) {
  if (btRigidBody* r = pushable(*impl_, id)) r->applyImpulse(toBt(impulse), armTo(r, worldPoint));
}
void PhysicsWorld::applyAngularImpulse(BodyId id, glm::vec3 impulse) {
  if (btRigidBody* r = pushable(*impl_, id)) r->applyTorqueImpulse(toBt(impulse));
}

// A kinematic body in the world counts as awake, since applyBodyType keeps it from sleeping.
bool PhysicsWorld::isAwake(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b && b->inWorld && b->type != BodyType::Static && b->rigid->isActive();
}

void PhysicsWorld::wake(BodyId id) {
  BodyRecord* b = impl_->body(id);
  if (b == nullptr || b->type != BodyType::Dynamic) return;
  b->rigid->activate(true);
  if (!b->allowSleep) b->rigid->forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::sleep(BodyId id) {
  BodyRecord* b = impl_->body(id);
  if (b == nullptr || b->type != BodyType::Dynamic) return;
  // A sleeper keeping its velocity would lurch when it wakes; physics engines zero it.
  b->rigid->setLinearVelocity(btVector3(0, 0, 0));
  b->rigid->setAngularVelocity(btVector3(0, 0, 0));
  // Forced so that it also works on a body that may not sleep by itself; wake() gives such a body
  // its no-sleep state back.
  b->rigid->forceActivationState(ISLAND_SLEEPING);
}

uint64_t PhysicsWorld::userData(BodyId id) const {
  const BodyRecord* b = impl_->body(id);
  return b ? b->userData : 0;
}
void PhysicsWorld::setUserData(BodyId id, uint64_t data) {
  if (BodyRecord* b = impl_->body(id)) b->userData = data;
}

}  // namespace lh
