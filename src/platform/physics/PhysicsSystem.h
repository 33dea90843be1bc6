#pragma once
// Owns the physics world of the running scene and keeps it in step with the scene's Rigidbody
// and Collider components. Each fixed step: moves made through transforms go to the bodies, the
// world steps, bodies write their poses back, and trigger and collision events reach the
// components.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace lh {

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
  void bodyEnabled(Rigidbody& body);
  void bodyDisabled(Rigidbody& body);
  void colliderEnabled(Collider& collider);
  void colliderDisabled(Collider& collider);
  void prepareShape(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void pushTransforms();
  void pullTransforms();
  void deliverTriggers();
  void deliverCollisions();
  uint64_t takeSlot(Collider& collider);
  void releaseSlot(uint64_t userData);
  Collider* componentOf(uint64_t userData) const;

  PhysicsWorld world_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Ref<Rigidbody>> pendingBodies_;
  std::vector<Ref<Collider>> pendingColliders_;
  struct ColliderSlot {
    Ref<Collider> collider;
    uint32_t generation = 0;  // counts the colliders that took the slot
  };
  std::vector<ColliderSlot> colliders_;  // see takeSlot for the user data of each
  struct Overlap {
    Ref<Collider> trigger, other;
  };
  std::vector<Overlap> overlaps_;
};

}  // namespace lh
