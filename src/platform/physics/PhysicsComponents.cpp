// The physics components as content names them, with their fields.
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"

// A mesh collider's triangles in content: {"points": [[x, y, z], ...], "indices": [...]}.
namespace nlohmann {
// Binds component type names and field names to C++ members, so a registry can reach them by name.
// The registration function holds one chain per component, pairing each name with a member
// pointer, and leaves the joint to its own function. MeshCollider's mesh is a shared pointer to
// const triangles, which the JSON library cannot convert by itself, so the serializer specialised
// here for exactly that type supplies both directions.
template <>
struct adl_serializer<std::shared_ptr<const lh::TriangleMesh>> {
  static void to_json(json& j, const std::shared_ptr<const lh::TriangleMesh>& mesh) {
    if (!mesh) {
      j = nullptr;
      return;
    }
    // Two pairs that each start with a string make this an object, not an array of arrays.
    j = json{{"points", mesh->points}, {"indices", mesh->indices}};
  }
  static void from_json(const json& j, std::shared_ptr<const lh::TriangleMesh>& mesh) {
    // Null mirrors what to_json writes for an empty pointer, so a collider without a mesh survives
    // a round trip.
    if (j.is_null()) {
      mesh.reset();
      return;
    }
    // Both keys are required: at() throws on a missing one, before the assignment, so the old mesh
    // stays. Each read makes its own mesh, shared with no earlier one.
    mesh = std::make_shared<const lh::TriangleMesh>(
        lh::TriangleMesh{j.at("points").get<std::vector<glm::vec3>>(),
                         j.at("indices").get<std::vector<uint32_t>>()});
  }
};
}  // namespace nlohmann

namespace lh {

void registerPhysicsComponents(ComponentRegistry& registry) {
  registerJointComponent(registry);
  // PhysicsSystem::addBody copies these into the body; a mass of 0 or less becomes 1 there.
  registry.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("centerOfMass", &Rigidbody::centerOfMass);
  // The center is in the object's scaled space: 1 along x at scale 2 lands 2 from the object's
  // origin.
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
  // With convex set, describe() ignores worldGeometry.
  registry.add<MeshCollider>("MeshCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("convex", &MeshCollider::convex)
      .field("worldGeometry", &MeshCollider::worldGeometry)
      .field("mesh", &MeshCollider::sharedMesh);
  // Offers no isTrigger or center, unlike the colliders above.
  registry.add<TerrainCollider>("TerrainCollider")
      .field("rows", &TerrainCollider::rows)
      .field("columns", &TerrainCollider::columns)
      .field("spacing", &TerrainCollider::spacing)
      .field("heights", &TerrainCollider::heights);
}

}  // namespace lh
