#pragma once
// Physics as scene components: a Rigidbody on an object makes it a body; colliders on it or on
// its children (without a Rigidbody of their own) join that body as a compound; colliders with
// no Rigidbody above them are static. PhysicsSystem keeps the world and the transforms in step.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace lh {

class Rigidbody;
class ComponentRegistry;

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

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's frame

  ColliderId collider() const { return collider_; }
  // The body this collider belongs to (its own object's or an ancestor's), or nullptr.
  Rigidbody* attachedRigidbody() const { return attached_.get(); }
  Bounds bounds() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  // Fills the shape part of the definition, in world units (scale applied).
  virtual bool describe(ColliderDef& def) const = 0;

 private:
  friend class PhysicsSystem;
  ColliderId collider_;
  Ref<Rigidbody> attached_;
  Pose written_;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

 protected:
  bool describe(ColliderDef& def) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  bool describe(ColliderDef& def) const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z

 protected:
  bool describe(ColliderDef& def) const override;
};

// A triangle mesh (static; world geometry by default, as roads are) or, with `convex`, a hull
// of the points that may sit on a body.
class MeshCollider : public Collider {
 public:
  bool convex = false;
  bool worldGeometry = true;
  std::vector<glm::vec3> points;
  std::vector<uint32_t> indices;

 protected:
  bool describe(ColliderDef& def) const override;
};

class TerrainCollider : public Collider {
 public:
  int rows = 0;
  int columns = 0;
  glm::vec2 spacing{1.0f};
  std::vector<float> heights;  // row by row, rows along z

 protected:
  bool describe(ColliderDef& def) const override;
};

// The other side of a collision, as a component sees it.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
  glm::vec3 relativeVelocity{0.0f};    // this side's velocity minus the other's, before impact
  std::vector<ContactPoint> contacts;  // normals point towards this side
};

// Owns the world of the running scene. Each fixed step: moves made through transforms go to
// the bodies, the world steps, bodies write their poses back, and events reach the components.
class PhysicsSystem final : public EngineSystem {
 public:
  explicit PhysicsSystem(const WorldDef& def = defaultWorldDef());  // registers with the Engine
  ~PhysicsSystem() override;
  static PhysicsSystem* current();

  PhysicsWorld& world() { return world_; }
  // Builds the bodies and colliders enabled since the last step. Creation waits for this (the
  // start of each fixed step) so fields set right after adding a component still count.
  void flush();
  void fixedStep(float seconds) override;
  void sceneUnloading(Scene&) override;

  // Colliders within the sphere (by layer mask), as components.
  std::vector<Collider*> overlapSphere(glm::vec3 center, float radius,
                                       uint32_t layerMask = kAllLayers) const;
  // Closest hit of a ray, with the collider component hit (nullptr when none).
  Collider* rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RayHit* hit = nullptr,
                    uint32_t layerMask = kAllLayers) const;

 private:
  friend class Rigidbody;
  friend class Collider;
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void pushTransforms();
  void pullTransforms();
  void deliverTriggers();
  void deliverCollisions();
  Collider* componentOf(uint64_t userData) const;

  PhysicsWorld world_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Ref<Rigidbody>> pendingBodies_;
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Ref<Collider>> colliders_;  // index + 1 is each collider's user data
  struct Overlap {
    Ref<Collider> trigger, other;
  };
  std::vector<Overlap> overlaps_;
};

// Registers the physics components and their fields.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace lh
