// Six-axis joints on Bullet's second generation six-degree spring constraint.
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/WorldImpl.h"

namespace lh {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

// Bullet's convention per axis: lower == upper locks, lower > upper frees, otherwise limits.
void axisLimits(JointMotion motion, float lower, float upper, float& lo, float& hi) {
  switch (motion) {
    case JointMotion::Locked:
      lo = hi = 0.0f;
      break;
    case JointMotion::Limited:
      // Sorted, because a swapped pair such as 30 and -30 would otherwise read as free; equal
      // values lock the axis.
      lo = std::min(lower, upper);
      hi = std::max(lower, upper);
      break;
    case JointMotion::Free:
      lo = 1.0f;
      hi = -1.0f;
      break;
  }
}

// The drive target as the constraint's own angles (x, y, z order).
btVector3 targetAngles(const glm::quat& target) {
  btVector3 angles;
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(toBt(glm::normalize(target))),
                                                   angles);
  return angles;
}

bool hasDrive(const JointDrive& d) { return d.spring > 0.0f || d.damper > 0.0f; }

}  // namespace

// Expects body handles already checked and no constraint of this joint left in the world, since
// assigning the new one deletes the old. Both anchors are used as given, but the connected side's
// rotation is worked out from the present poses, so the relative rotation at build time becomes
// angle zero for limits and drives.
void PhysicsWorld::Impl::buildConstraint(JointRecord& j) {
  BodyRecord& a = bodies[j.def.body.index];
  BodyRecord* b = j.def.connectedBody.isNull() ? nullptr : &bodies[j.def.connectedBody.index];
  // Frames are given in the bodies' own frames; Bullet's are at the centres of mass.
  Pose poseA = readPose(a);
  Pose jointWorld = composePose(poseA, Pose{j.def.anchor, glm::normalize(j.def.axes)});
  // An anchor at x = 1 on a body whose centre of mass is at x = 0.2 lands at x = 0.8 in Bullet's
  // frame.
  btTransform frameA = btTransform(btQuaternion::getIdentity(), toBt(-a.centerOfMass)) *
                       toBt(Pose{j.def.anchor, glm::normalize(j.def.axes)});
  btTransform frameB;
  if (b != nullptr) {
    Pose poseB = readPose(*b);
    glm::quat relative = glm::inverse(poseB.rotation) * jointWorld.rotation;
    frameB = btTransform(btQuaternion::getIdentity(), toBt(-b->centerOfMass)) *
             toBt(Pose{j.def.connectedAnchor, relative});
  } else {
    // Without a connected body the anchor is a point in the world; this relies on fixedBody
    // sitting unrotated at the origin.
    frameB = toBt(Pose{j.def.connectedAnchor, jointWorld.rotation});
  }
  btRigidBody& rigidB = b ? *b->rigid : *fixedBody;
  // The rotation order has to match matrixToEulerXYZ in targetAngles, or drive targets would land
  // on the wrong angles.
  j.constraint =
      std::make_unique<btGeneric6DofSpring2Constraint>(*a.rigid, rigidB, frameA, frameB, RO_XYZ);
  btVector3 linLo, linHi, angLo, angHi;
  for (int axis = 0; axis < 3; ++axis) {
    axisLimits(j.def.linearMotion[axis], j.def.linearLower[axis], j.def.linearUpper[axis],
               linLo[axis], linHi[axis]);
    // Limits arrive in degrees and Bullet wants radians: 90 becomes about 1.571.
    axisLimits(j.def.angularMotion[axis], j.def.angularLower[axis] * kDegrees,
               j.def.angularUpper[axis] * kDegrees, angLo[axis], angHi[axis]);
  }
  j.constraint->setLinearLowerLimit(linLo);
  j.constraint->setLinearUpperLimit(linHi);
  j.constraint->setAngularLowerLimit(angLo);
  j.constraint->setAngularUpperLimit(angHi);
  btVector3 target = targetAngles(j.def.targetRotation);
  for (int axis = 0; axis < 3; ++axis) {
    const JointDrive& drive = j.def.angularDrives[axis];
    if (!hasDrive(drive)) continue;
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5.
    j.constraint->enableSpring(3 + axis, true);
    j.constraint->setStiffness(3 + axis, drive.spring);
    j.constraint->setDamping(3 + axis, drive.damper);
    j.constraint->setEquilibriumPoint(3 + axis, target[axis]);
  }
  // An infinite force keeps Bullet's default of never breaking. A force of 600 with a step of 0.02
  // s gives a threshold of 12; a negative force counts as 0.
  if (std::isfinite(j.def.breakForce)) {
    // Bullet compares impulses; one step of the break force is the same limit.
    j.constraint->setBreakingImpulseThreshold(std::max(0.0f, j.def.breakForce) * def.fixedStep);
  }
  j.broken = false;
  j.inWorld = false;
  syncJointPresence(j);
}

// Keeps the constraint in the world exactly while both bodies are there, a null connected body
// counting as present. It acts only on a change, so a repeated call does nothing.
void PhysicsWorld::Impl::syncJointPresence(JointRecord& j) {
  if (!j.constraint) return;
  bool aIn = bodies[j.def.body.index].inWorld;
  bool bIn = j.def.connectedBody.isNull() || bodies[j.def.connectedBody.index].inWorld;
  bool wanted = aIn && bIn;
  if (wanted && !j.inWorld) {
    world->addConstraint(j.constraint.get(), !j.def.collideConnected);
    for (BodyRecord* b :
         {&bodies[j.def.body.index],
          j.def.connectedBody.isNull() ? nullptr : &bodies[j.def.connectedBody.index]}) {
      // A sleeping body would not respond to the new joint until something else woke it.
      if (b != nullptr && b->type == BodyType::Dynamic) b->rigid->activate(true);
    }
  } else if (!wanted && j.inWorld) {
    world->removeConstraint(j.constraint.get());
  }
  j.inWorld = wanted;
}

// Leaves def and the bodies' joint lists alone, so the joint can be built again. Bullet's world
// keeps a plain pointer, so the constraint has to leave it before being deleted.
void PhysicsWorld::Impl::releaseConstraint(JointRecord& j) {
  if (j.constraint && j.inWorld) world->removeConstraint(j.constraint.get());
  j.inWorld = false;
  j.constraint.reset();
}

// Has to run before each step, because the softened stiffness depends on the present angle error.
void PhysicsWorld::Impl::prepareJointsForStep() {
  for (JointRecord& j : joints) {
    if (!j.alive || !j.inWorld || j.broken) continue;
    bool capped = false;
    for (const JointDrive& d : j.def.angularDrives)
      capped |= hasDrive(d) && std::isfinite(d.maxForce);
    if (!capped) continue;
    // Bullet's spring has no force cap; soften it for this step so its torque stays at the cap.
    j.constraint->calculateTransforms();
    btVector3 target = targetAngles(j.def.targetRotation);
    for (int axis = 0; axis < 3; ++axis) {
      const JointDrive& d = j.def.angularDrives[axis];
      if (!hasDrive(d) || !std::isfinite(d.maxForce)) continue;
      float error = std::abs(target[axis] - j.constraint->getAngle(axis));
      // With spring 100 and cap 20, an error of 0.5 rad would give 50, so stiffness drops to 40
      // and 40 * 0.5 is 20; at 0.1 rad the full 100 returns. The damper is not scaled.
      float stiffness = d.spring * error > d.maxForce ? d.maxForce / error : d.spring;
      j.constraint->setStiffness(3 + axis, stiffness);
    }
  }
}

// Bullet disables a constraint whose impulse passed the threshold, and that is the sign read here.
// The broken flag limits this to one event per break; the record stays until destroyJoint.
void PhysicsWorld::Impl::detectBrokenJoints() {
  for (JointRecord& j : joints) {
    if (!j.alive || j.broken || !j.constraint || j.constraint->isEnabled()) continue;
    j.broken = true;
    jointBreakEvents.push_back(JointBreakEvent{j.id()});
  }
}

JointId PhysicsWorld::createJoint(const JointDef& def) {
  Impl& w = *impl_;
  BodyRecord* a = w.body(def.body);
  BodyRecord* b = def.connectedBody.isNull() ? nullptr : w.body(def.connectedBody);
  if (a == nullptr || (!def.connectedBody.isNull() && b == nullptr) || a == b) {
    log::error("physics: joint needs a valid body and a different connected body (or none)");
    return {};
  }
  uint32_t slot = allocateSlot(w.joints, w.freeJoints);
  JointRecord& j = w.joints[slot];
  j.alive = true;
  j.def = def;
  // Both bodies list the slot; destroyJoint and setJointConnection must keep these lists in step
  // with def.
  a->joints.push_back(slot);
  if (b != nullptr) b->joints.push_back(slot);
  w.buildConstraint(j);
  return j.id();
}

void PhysicsWorld::destroyJoint(JointId id) {
  Impl& w = *impl_;
  JointRecord* j = w.joint(id);
  if (j == nullptr) return;
  w.releaseConstraint(*j);
  std::erase(w.bodies[j->def.body.index].joints, id.index);
  if (!j->def.connectedBody.isNull())
    std::erase(w.bodies[j->def.connectedBody.index].joints, id.index);
  // Freed last, since the lines above still read def.
  freeSlot(w.joints, w.freeJoints, id.index);
}

bool PhysicsWorld::isValid(JointId id) const { return impl_->joint(id) != nullptr; }

void PhysicsWorld::setJointConnection(JointId id, BodyId connectedBody, glm::vec3 connectedAnchor) {
  Impl& w = *impl_;
  JointRecord* j = w.joint(id);
  if (j == nullptr) return;
  BodyRecord* b = connectedBody.isNull() ? nullptr : w.body(connectedBody);
  if ((!connectedBody.isNull() && b == nullptr) || (b && b->slot == j->def.body.index)) return;
  w.releaseConstraint(*j);
  if (!j->def.connectedBody.isNull())
    std::erase(w.bodies[j->def.connectedBody.index].joints, id.index);
  j->def.connectedBody = connectedBody;
  j->def.connectedAnchor = connectedAnchor;
  if (b != nullptr) b->joints.push_back(id.index);
  // Rebuilding takes the present poses as the new angle zero and clears the broken flag.
  w.buildConstraint(*j);
}

BodyId PhysicsWorld::jointConnectedBody(JointId id) const {
  const JointRecord* j = impl_->joint(id);
  return j ? j->def.connectedBody : BodyId{};
}

glm::vec3 PhysicsWorld::jointConnectedAnchor(JointId id) const {
  const JointRecord* j = impl_->joint(id);
  return j ? j->def.connectedAnchor : glm::vec3(0.0f);
}

void PhysicsWorld::setJointDriveTarget(JointId id, const glm::quat& targetRotation) {
  JointRecord* j = impl_->joint(id);
  if (j == nullptr || glm::length(targetRotation) < 1e-6f) return;
  // Stored as well as applied, because prepareJointsForStep and a later rebuild read it from def.
  j->def.targetRotation = glm::normalize(targetRotation);
  btVector3 target = targetAngles(j->def.targetRotation);
  for (int axis = 0; axis < 3; ++axis) {
    if (hasDrive(j->def.angularDrives[axis]))
      j->constraint->setEquilibriumPoint(3 + axis, target[axis]);
  }
  for (BodyId body : {j->def.body, j->def.connectedBody}) {
    if (BodyRecord* b = impl_->body(body); b && b->type == BodyType::Dynamic)
      b->rigid->activate(true);
  }
}

bool PhysicsWorld::isJointBroken(JointId id) const {
  const JointRecord* j = impl_->joint(id);
  return j && j->broken;
}

glm::quat PhysicsWorld::jointRotation(JointId id) const {
  const JointRecord* j = impl_->joint(id);
  if (j == nullptr) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Refreshes the cached frames read below; the result is the connected frame's rotation seen from
  // the body's, identity right after building.
  j->constraint->calculateTransforms();
  btQuaternion a = j->constraint->getCalculatedTransformA().getRotation();
  btQuaternion b = j->constraint->getCalculatedTransformB().getRotation();
  return toGlm(a.inverse() * b);
}

}  // namespace lh
