// The job's trailer waiting at its pickup on the real scene: kinematic until it is coupled, so it
// must be put down standing on the yard, its tyres and landing legs on the ground.
#include "HeldJobScene.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/vehicle/VehicleWheel.h"
#include "world/WorldLayers.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace lh::jobs {

namespace {

using testing::HeldJobScene;

// The height of the road or ground below `place`, if there is any within 10 m.
std::optional<float> groundBelow(glm::vec3 place) {
  const uint32_t ground = (1u << world::layers::Road) | (1u << world::layers::Terrain);
  lh::RayHit hit;
  if (!lh::PhysicsSystem::current()->rayCast(place + glm::vec3(0, 5, 0), {0, -1, 0}, 15, &hit,
                                             ground))
    return std::nullopt;
  return hit.point.y;
}

// How far the lowest tyre of the trailer is above the ground below it (negative: in it).
float lowestTyreAboveGround(const lh::GameObject& trailer) {
  float lowest = std::numeric_limits<float>::max();
  for (const auto& wheelObject : trailer.find("Wheel Colliders")->children()) {
    const auto* wheel = wheelObject->getComponent<lh::VehicleWheel>();
    const glm::vec3 centre = wheel->model->transform().position();
    const std::optional<float> ground = groundBelow(centre);
    if (ground) lowest = std::min(lowest, centre.y - wheel->design.radius - *ground);
  }
  return lowest;
}

class WaitingTrailer : public HeldJobScene {};

TEST_F(WaitingTrailer, StandsOnTheYardOnItsTyresAndLandingLegsAtEachPickup) {
  for (const char* city : {"Berlin", "Munich", "Milan", "Vienna"}) {
    SCOPED_TRACE(city);
    holdJob(false);
    state::Prefs::Job::From(city);
    state::Prefs::CurrentCity(city);
    start();
    // The truck comes to the pickup's truck spot, so the city's ground is loaded around it.
    const lh::GameObject* truckSpot =
        find(std::string("Areas/SpawnPoints/") + city + "/TruckSpawn");
    ASSERT_NE(truckSpot, nullptr);
    truck().transform().setPositionAndRotation(truckSpot->transform().position(),
                                               truckSpot->transform().rotation());
    frames(60);
    const lh::GameObject* waiting = trailer();
    ASSERT_NE(waiting, nullptr);
    ASSERT_TRUE(waiting->find("Static/Legs")->activeInHierarchy());
    EXPECT_NEAR(lowestTyreAboveGround(*waiting), 0, 0.03f);
    // The landing legs' feet are at the trailer's floor level, beside its king pin.
    const glm::vec3 kingPin = connectPoint(*waiting);
    const std::optional<float> underLegs = groundBelow(kingPin);
    ASSERT_TRUE(underLegs);
    EXPECT_NEAR(kingPin.y, *underLegs, 0.03f);
  }
}

}  // namespace

}  // namespace lh::jobs
