// The physics components as content names them, with their fields.
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"

namespace lh {

void registerPhysicsComponents(ComponentRegistry& registry) {
  registerJointComponent(registry);
  registry.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("centerOfMass", &Rigidbody::centerOfMass);
  registry.add<BoxCollider>("BoxCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("size", &BoxCollider::size);
  registry.add<SphereCollider>("SphereCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("radius", &SphereCollider::radius);
  registry.add<CapsuleCollider>("CapsuleCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  registry.add<MeshCollider>("MeshCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("convex", &MeshCollider::convex)
      .field("worldGeometry", &MeshCollider::worldGeometry)
      .field("points", &MeshCollider::points)
      .field("indices", &MeshCollider::indices);
  registry.add<TerrainCollider>("TerrainCollider")
      .field("rows", &TerrainCollider::rows)
      .field("columns", &TerrainCollider::columns)
      .field("spacing", &TerrainCollider::spacing)
      .field("heights", &TerrainCollider::heights);
}

}  // namespace lh
