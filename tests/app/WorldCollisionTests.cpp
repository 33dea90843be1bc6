// The world's solid meshes in the real scene "Main": the road under the truck is one the
// physics world holds without a copy of its own, and it is solid again, at the same height, once
// its region has been hidden and shown (as the load zones do on the way).
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "support/MainSceneTest.h"
#include "world/WorldLayers.h"

namespace lh::app {
namespace {

class WorldCollision : public lh::test::MainSceneTest {
 protected:
  // The solid world straight below a place: the collider hit, and the hit.
  static Collider* groundBelow(glm::vec3 place, RayHit& hit) {
    const uint32_t ground = (1u << world::layers::Road) | (1u << world::layers::Terrain);
    return PhysicsSystem::current()->rayCast(place + glm::vec3(0, 5, 0), {0, -1, 0}, 20, &hit,
                                             ground);
  }
};

TEST_F(WorldCollision, TheRoadUnderTheTruckIsSharedWithThePhysicsAndSolidAgainAfterItsRegionHides) {
  load();
  auto* truck = Engine::instance().scene().findObjectOfType<VehicleController>();
  ASSERT_NE(truck, nullptr);
  const glm::vec3 at = truck->transform().position();
  RayHit first;
  Collider* road = groundBelow(at, first);
  ASSERT_NE(road, nullptr) << "the truck stands on the world";
  auto* mesh = road->gameObject().getComponent<MeshCollider>();
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->sharedMesh);
  EXPECT_GT(mesh->sharedMesh.use_count(), 1) << "the physics world keeps the collider's own mesh";

  GameObject* region = road->gameObject().parent();
  ASSERT_NE(region, nullptr);
  region->setActive(false);
  frames(1);
  RayHit hidden;
  EXPECT_NE(groundBelow(at, hidden), road) << "a hidden region is not solid";
  region->setActive(true);
  frames(1);
  RayHit again;
  EXPECT_EQ(groundBelow(at, again), road);
  EXPECT_NEAR(again.point.y, first.point.y, 1e-4f);
}

}  // namespace
}  // namespace lh::app
