/*
 * Tells the current PhysicsSystem when a collider is enabled or disabled, and reads back its
 * bounds and scale; without a system, the notices are dropped and the bounds are default ones.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace lh {

void Collider::onEnable() {
  if (PhysicsSystem* system = PhysicsSystem::current()) system->colliderEnabled(*this);
}

void Collider::onDisable() {
  if (PhysicsSystem* system = PhysicsSystem::current()) system->colliderDisabled(*this);
}

Bounds Collider::bounds() const {
  PhysicsSystem* system = PhysicsSystem::current();
  return system ? system->world().colliderBounds(collider_) : Bounds{};
}

glm::vec3 Collider::absoluteScale() const {
  return glm::abs(gameObject().transform().lossyScale());
}

}  // namespace lh
