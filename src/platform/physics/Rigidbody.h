#pragma once
// A Rigidbody on an object makes it a body of the physics world; colliders on the object or on
// its children (without a Rigidbody of their own) join that body as a compound.
#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace lh {

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  glm::vec3 centerOfMass{0.0f};  // in the object's frame

  BodyId body() const { return body_; }
  glm::vec3 velocity() const;
  void velocity(glm::vec3 value);
  glm::vec3 angularVelocity() const;
  void angularVelocity(glm::vec3 value);
  // Switches between kinematic and dynamic at once (the field alone is read when enabled).
  void setKinematic(bool value);
  void addForce(glm::vec3 force);
  void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint);
  void addTorque(glm::vec3 torque);
  void addImpulse(glm::vec3 impulse);
  glm::vec3 getPointVelocity(glm::vec3 worldPoint) const;
  void sleep();
  void wakeUp();
  bool isSleeping() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;
  BodyId body_;
  Pose written_;  // the pose last exchanged with the world, to see moves made through the transform
};

}  // namespace lh
