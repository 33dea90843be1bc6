/*
 * Ties a wheel object to the rigid body above it and poses its visible model. The start step
 * records how the model is turned relative to that body, and the per-frame update rebuilds the
 * world pose from that record plus the centre, steering angle and roll angle held in the shared
 * wheel state. Without a body among the parents the model is left where it is.
 */
#include "platform/vehicle/VehicleWheel.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsComponents.h"

namespace lh {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

// The object whose rigid body carries this wheel.
const GameObject* bodyObjectOf(const GameObject& wheel) {
  const Rigidbody* body = wheel.getComponentInParent<Rigidbody>();
  return body ? &body->gameObject() : nullptr;
}

}  // namespace

const WheelDesign& VehicleWheel::mountedOn(const GameObject& bodyObject) {
  design.mount = bodyObject.transform().inverseTransformPoint(transform().position());
  return design;
}

void VehicleWheel::start() {
  const GameObject* body = bodyObjectOf(gameObject());
  state_.centre = transform().position();
  if (model && body) {
    modelRest_ = glm::inverse(body->transform().rotation()) * model->transform().rotation();
    modelRestTaken_ = true;
  }
}

void VehicleWheel::lateUpdate() {
  GameObject* shown = model.get();
  const GameObject* body = bodyObjectOf(gameObject());
  if (shown == nullptr || body == nullptr) return;
  if (!modelRestTaken_) start();
  glm::quat bodyRotation = body->transform().rotation();
  glm::quat steering = glm::angleAxis(state_.steerAngle * kDegrees, glm::vec3(0, 1, 0));
  glm::quat rolling = glm::angleAxis(state_.rotation * kDegrees, glm::vec3(1, 0, 0));
  // The product applies from right to left: rest pose, roll about the axle, steering about the
  // vertical, then the body. Swapping steering and rolling would leave the axle unsteered.
  shown->transform().setPositionAndRotation(state_.centre,
                                            bodyRotation * steering * rolling * modelRest_);
}

}  // namespace lh
