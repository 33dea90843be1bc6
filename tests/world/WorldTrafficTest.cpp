// The world's roads as the traffic drives them: lanes on every road at the road surface, and
// traffic on the real world standing on the built roads, with the parts the game's Parts find.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficComponents.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/traffic/TrafficSystem.h"
#include "support/Europe.h"
#include "world/WorldBuilder.h"
#include "world/WorldTraffic.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <map>

namespace lh::world {
namespace {

TEST(WorldTraffic, EveryRoadHasTwoLanesEachWayOnItsSurfaceAndEveryLaneLeadsOn) {
  const World& world = europe();
  const WorldGround ground(world);
  const LaneNetwork lanes = trafficLanes(world, ground);
  std::map<RoadEdgeId, int> perRoad;
  for (const TrafficLane& lane : lanes.lanes()) {
    EXPECT_FALSE(lane.next.empty());
    if (lane.connector()) continue;
    ++perRoad[lane.road];
    const Spline& centre = world.graph().edge(lane.road).spline;
    for (const float at : {0.1f, 0.5f, 0.9f}) {
      const glm::vec3 p = lane.path.positionAt(at);
      const SplineNearest middle = centre.nearest({p.x, 0.0f, p.z});
      const float expected = lane.index == 0 ? kDrivingLane : kReservationHalf + 0.5f * kLaneWidth;
      EXPECT_NEAR(middle.separation, expected, 0.3f) << world.roads()[lane.road].id;
      EXPECT_NEAR(p.y, ground.roadLevel(middle.position.x, middle.position.z) + kRoadLift, 0.3f)
          << world.roads()[lane.road].id << " at " << at;
    }
  }
  EXPECT_EQ(perRoad.size(), world.roads().size());
  for (const auto& [road, count] : perRoad) EXPECT_EQ(count, 4) << world.roads()[road].id;
}

TEST(WorldTraffic, CarsOnTheBuiltWorldStandOnItsRoadsAndCarryTheirSensors) {
  Engine::instance().reset();
  Renderer renderer(makeNullDevice());
  RenderSystem render(renderer, [] { return glm::ivec2(640, 360); });
  PhysicsSystem physics;
  ComponentRegistry& registry = ComponentRegistry::instance();
  registerRenderComponents(registry);
  registerPhysicsComponents(registry);
  registerTrafficComponents(registry);
  registerWorldComponents(registry);
  Scene& scene = Engine::instance().scene();
  // As the driving scene holds them: the world first, the traffic's container, the spawner.
  GameObject& holder = scene.createObject("TrafficCarsContainer");
  TrafficSystem& traffic = holder.addComponent<TrafficSystem>();
  const WorldBuilder& builder = scene.createObject("World").addComponent<WorldBuilder>();
  ASSERT_FALSE(traffic.network().empty());
  // The lanes are laid on a thread beside the world's build: the same as laid from it alone.
  const LaneNetwork alone = trafficLanes(*builder.world(), *builder.ground());
  ASSERT_EQ(traffic.network().size(), alone.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    const TrafficLane& laid = traffic.network().lanes()[i];
    EXPECT_EQ(laid.road, alone.lanes()[i].road);
    EXPECT_EQ(laid.next, alone.lanes()[i].next);
    EXPECT_EQ(laid.path.positionAt(0.5f), alone.lanes()[i].path.positionAt(0.5f));
  }
  GameObject& spawner = scene.createObject("TrafficSpawner");
  spawner.addComponent<TrafficSpawner>();
  spawner.transform().setPosition({-17.35f, -9.9f, 921.1f});  // on the Nuremberg road
  traffic.awake();
  for (int i = 0; i < 8 * 60; ++i) Engine::instance().frame(1.0 / 60.0);
  const std::vector<TrafficCar*> cars = traffic.cars();
  ASSERT_EQ(cars.size(), 30u);
  EXPECT_EQ(traffic.health().overlaps, 0);
  EXPECT_EQ(traffic.health().offRoad, 0);
  EXPECT_EQ(traffic.health().underGround, 0);
  // Clearing the road round a rescued truck finds the cars by their "Player Sensor".
  const glm::vec3 at = cars.front()->transform().position();
  bool found = false;
  for (Collider* c : physics.overlapSphere(at, 15.0f)) {
    if (c->gameObject().name() == "Player Sensor" &&
        c->gameObject().parent() == &cars.front()->gameObject()) {
      found = true;
    }
  }
  EXPECT_TRUE(found);
  for (TrafficCar* car : cars) {
    EXPECT_NE(car->gameObject().find("Chassis"), nullptr);
    EXPECT_NE(car->gameObject().find("Wheels/FL"), nullptr);
    EXPECT_NE(car->gameObject().find("Wheels/RL"), nullptr);
    if (car->hasTrailer()) {
      EXPECT_NE(car->gameObject().find("Trailer/Chassis"), nullptr);
    }
  }
  Engine::instance().reset();
}

}  // namespace
}  // namespace lh::world
