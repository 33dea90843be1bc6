#pragma once
// The physics world: rigid bodies, colliders, triggers, joints and queries on Bullet, reached
// only through handles. The caller drives time: step() runs exactly one fixed step, and the
// events of that step are read afterwards, never delivered from inside it.
//
// A stale or null handle is harmless everywhere: setters do nothing, getters return a neutral
// value (zero, identity, false, null) and creators given one return a null handle.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/PhysicsTypes.h"

namespace lh {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldDef& def = defaultWorldDef());
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // ---- world ----
  // Advances one step of dt seconds (fixedStep() when omitted) and gathers its events.
  // dt <= 0 simulates nothing and leaves the event lists empty.
  void step();
  void step(float dt);
  float fixedStep() const;
  void setFixedStep(float dt);  // ignored unless dt > 0
  glm::vec3 gravity() const;
  void setGravity(glm::vec3 gravity);  // wakes every body so the change takes hold

  // ---- layers ----
  void setLayerName(int layer, std::string_view name);  // ignored outside 0..31
  const std::string& layerName(int layer) const;        // empty when unnamed or out of range
  int layerIndex(std::string_view name) const;          // -1 when no layer has this name
  // Whether colliders of the two layers touch (symmetric; all pairs do at first). Changing it
  // takes effect from the next step, with exits for pairs it separates.
  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;
  uint32_t layerCollisionMask(int layer) const;  // the layers that `layer` touches

  // ---- bodies ----
  BodyId createBody(const BodyDef& def);  // null when the definition is unusable
  // Removes the body with its colliders and joints; overlaps it had end with exit events.
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;
  BodyType bodyType(BodyId body) const;
  void setBodyType(BodyId body, BodyType type);  // keeps pose and, for dynamic, velocity
  // A disabled body leaves the simulation (exits for its overlaps) and keeps its settings.
  void setBodyEnabled(BodyId body, bool enabled);
  bool isBodyEnabled(BodyId body) const;

  Pose pose(BodyId body) const;  // pose after the last step (or the last setPose)
  // Teleports the body (no sweep, velocity kept) and wakes it; rendering does not blend across.
  void setPose(BodyId body, const Pose& pose);
  // Where a kinematic body should be at the end of the next step; it moves there with the
  // velocity that takes, so it pushes dynamic bodies properly. Ignored for other types.
  void moveKinematic(BodyId body, const Pose& target);
  // Between the last two steps: alpha 0 is the previous step's pose, 1 the latest.
  Pose interpolatedPose(BodyId body, float alpha) const;

  float mass(BodyId body) const;              // 0 for static and kinematic bodies
  void setMass(BodyId body, float mass);      // dynamic only; ignored unless mass > 0
  glm::vec3 centerOfMass(BodyId body) const;  // in the body's frame
  void setCenterOfMass(BodyId body, glm::vec3 local);
  glm::vec3 worldCenterOfMass(BodyId body) const;
  float linearDrag(BodyId body) const;
  void setLinearDrag(BodyId body, float drag);  // negative values read as 0
  float angularDrag(BodyId body) const;
  void setAngularDrag(BodyId body, float drag);
  void setUseGravity(BodyId body, bool use);

  glm::vec3 linearVelocity(BodyId body) const;
  void setLinearVelocity(BodyId body, glm::vec3 velocity);  // wakes a dynamic body
  glm::vec3 angularVelocity(BodyId body) const;             // rad/s, world axes
  void setAngularVelocity(BodyId body, glm::vec3 velocity);
  glm::vec3 pointVelocity(BodyId body, glm::vec3 worldPoint) const;

  // Forces and torques act during the next step only; impulses change velocity at once.
  // All of them wake the body and are ignored for static and kinematic bodies.
  void applyForce(BodyId body, glm::vec3 force);
  void applyForceAtPoint(BodyId body, glm::vec3 force, glm::vec3 worldPoint);
  void applyTorque(BodyId body, glm::vec3 torque);
  void applyImpulse(BodyId body, glm::vec3 impulse);
  void applyImpulseAtPoint(BodyId body, glm::vec3 impulse, glm::vec3 worldPoint);
  void applyAngularImpulse(BodyId body, glm::vec3 impulse);

  bool isAwake(BodyId body) const;
  void wake(BodyId body);
  // Puts the body to sleep now; it wakes again when something touches or moves it.
  void sleep(BodyId body);

  uint64_t userData(BodyId body) const;
  void setUserData(BodyId body, uint64_t data);

  // ---- colliders ----
  // Attaches a collider to `body` at def.localPose, or makes a static one at that world pose
  // when body is null. Solid colliders of one body form a compound; triangle meshes and height
  // fields are static only (body must be null). Null on an unusable definition.
  ColliderId createCollider(BodyId body, const ColliderDef& def);
  // Removes the collider; overlaps it had end with exit events.
  void destroyCollider(ColliderId collider);
  // Starts building the collision tree of a triangle mesh on a worker thread, so that a collider
  // made later from the same triangles (a map region entered) finds it built. Other shapes are
  // cheap to make and ignored; so is a mesh already kept.
  void prepareShape(const ColliderDef& def);
  bool isValid(ColliderId collider) const;
  BodyId colliderBody(ColliderId collider) const;  // null for a static collider
  ShapeKind shapeKind(ColliderId collider) const;
  // A disabled collider stops touching anything (exits for its overlaps) until enabled again.
  void setColliderEnabled(ColliderId collider, bool enabled);
  bool isColliderEnabled(ColliderId collider) const;
  Pose colliderLocalPose(ColliderId collider) const;
  void setColliderLocalPose(ColliderId collider, const Pose& local);
  Pose colliderWorldPose(ColliderId collider) const;
  int colliderLayer(ColliderId collider) const;
  void setColliderLayer(ColliderId collider, int layer);  // ignored outside 0..31
  bool isTrigger(ColliderId collider) const;
  uint64_t userData(ColliderId collider) const;
  void setUserData(ColliderId collider, uint64_t data);
  // World-aligned box around the collider as it stands now.
  Bounds colliderBounds(ColliderId collider) const;
  // Whether the world point lies inside the collider (exact for boxes, spheres and capsules,
  // the bounds for other shapes).
  bool containsPoint(ColliderId collider, glm::vec3 worldPoint) const;
  std::vector<ColliderId> colliders(BodyId body) const;

  // ---- joints ----
  JointId createJoint(const JointDef& def);  // null when a body is invalid or both are the same
  void destroyJoint(JointId joint);
  bool isValid(JointId joint) const;
  // Re-hitches the joint to another body (null: the world) at that body's local anchor; the
  // angular zero becomes the bodies' present relative rotation.
  void setJointConnection(JointId joint, BodyId connectedBody, glm::vec3 connectedAnchor);
  BodyId jointConnectedBody(JointId joint) const;
  glm::vec3 jointConnectedAnchor(JointId joint) const;
  void setJointDriveTarget(JointId joint, const glm::quat& targetRotation);
  bool isJointBroken(JointId joint) const;  // broken joints stay valid but hold nothing
  // The connected side's rotation relative to the joint frame, as the last step left it.
  glm::quat jointRotation(JointId joint) const;

  // ---- queries (see colliders as the last step or pose change left them) ----
  std::optional<RayHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                const QueryFilter& filter = {}) const;
  // Every collider the ray crosses, nearest first.
  std::vector<RayHit> rayCastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                 const QueryFilter& filter = {}) const;
  // Colliders touching the sphere, each once, ordered by handle index.
  std::vector<ColliderId> overlapSphere(glm::vec3 center, float radius,
                                        const QueryFilter& filter = {}) const;
  // The first collider a moving sphere meets; point and normal are on that collider.
  std::optional<RayHit> sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                   float maxDistance, const QueryFilter& filter = {}) const;

  // ---- events of the last step (valid until the next step; do not keep references) ----
  const std::vector<TriggerEvent>& triggerEvents() const;
  const std::vector<CollisionEvent>& collisionEvents() const;
  const std::vector<JointBreakEvent>& jointBreakEvents() const;

  // ---- diagnostics ----
  int bodyCount() const;
  int colliderCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lh
