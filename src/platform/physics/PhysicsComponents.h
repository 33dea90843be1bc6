#pragma once
// Physics as scene components: Rigidbody, the colliders, ConfigurableJoint, and the
// PhysicsSystem that keeps the world and the transforms in step.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace lh {

class ComponentRegistry;

// Registers the physics components and their fields.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace lh
