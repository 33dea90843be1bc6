#pragma once
// A six-axis joint as a content component, on an object with a Rigidbody: it holds that body to
// `connectedBody` (or to the world) at the anchors, each axis locked, limited or free, with
// angular drives pulling towards `targetRotation`. The joint is made on the first fixed step
// both bodies are in the physics world, with the bodies as they stand then; it goes when the
// component is disabled or destroyed.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace lh {

class Rigidbody;
class ComponentRegistry;

class ConfigurableJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;  // empty: held to the world
  glm::vec3 anchor{0.0f};        // in this object's frame
  glm::vec3 connectedAnchor{0.0f};
  JointMotion xMotion = JointMotion::Locked, yMotion = JointMotion::Locked,
              zMotion = JointMotion::Locked;
  JointMotion angularXMotion = JointMotion::Locked, angularYMotion = JointMotion::Locked,
              angularZMotion = JointMotion::Locked;
  glm::vec3 linearLimit{0.0f};                   // metres either way, for limited axes
  glm::vec3 angularLimit{0.0f};                  // degrees either way, for limited axes
  float angularXSpring = 0, angularXDamper = 0;  // about x
  float angularSpring = 0, angularDamper = 0;    // about y and z
  float angularMaximumForce = std::numeric_limits<float>::infinity();
  glm::quat targetRotation{1, 0, 0, 0};
  float breakForce = std::numeric_limits<float>::infinity();

  // The joint in the physics world (null until made, and after it went).
  JointId joint() const { return joint_; }
  // Carries changed drive targets into a made joint.
  void applyTargetRotation();
  // New drive strengths: the joint is made again with them at the next fixed step.
  void setDrives(const JointDrive& x, const JointDrive& yz);

  void fixedUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  JointDef describe(BodyId body, BodyId connected) const;
  void release();
  JointId joint_;
};

void registerJointComponent(ComponentRegistry& registry);

}  // namespace lh

#include <nlohmann/json_fwd.hpp>

namespace lh {

void to_json(nlohmann::json& json, const JointMotion& motion);
void from_json(const nlohmann::json& json, JointMotion& motion);

}  // namespace lh
