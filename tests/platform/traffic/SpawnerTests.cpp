/*
 * Checks where traffic may appear and when it is taken away. The first test asks directly whether
 * a place is clear; the others hang a spawner on an object, wake the traffic so that it finds the
 * spawner, and let the world run until the wanted number of cars is there. Moving the holder or
 * despawning cars then forces the spawner to act again. Its radius is measured around the holder,
 * while sight depends on the main camera.
 */
#include <gtest/gtest.h>

#include "TrafficRig.h"
#include "platform/render/Camera.h"

#include <set>

namespace lh {
namespace {

using namespace trafficrig;

GameObject& box(Scene& scene, glm::vec3 at, bool dynamic) {
  GameObject& object = scene.createObject("Crate");
  // The crate is 2 m high, so raising its centre by 1 m stands it on the given point.
  object.transform().setPosition(at + glm::vec3(0, 1.0f, 0));
  if (dynamic) object.addComponent<Rigidbody>().mass = 500.0f;
  object.addComponent<BoxCollider>().size = {2.0f, 2.0f, 2.0f};
  return object;
}

TEST(Spawning, NeverPutsACarOnAnotherCarOrABody) {
  World world(straight());
  const LaneId lane = world.laneOf("Road");
  const TrafficLane& l = world.network().lane(lane);
  // The path is read by a relative position, so a distance in metres has to be converted first.
  const auto at = [&](float d) { return l.path.positionAt(l.path.relativeAtDistance(d)); };
  box(world.scene(), at(500.0f), true);
  world.run(0.1);  // the crate's body joins the world
  world.car(lane, 800.0f, 0.0f);
  struct Case {
    const char* where;
    float front;
    bool clear;
  };
  // The crate fills 499 to 501 m. A 4.1 m car with its front at 502 reaches back to 497.9 and hits
  // it, one at 499.5 has its nose half a metre in, and one at 492 stays 7 m short. The other lane
  // is 3.75 m to the side, out of the crate's reach.
  for (const Case c :
       {Case{"on the crate", 502.0f, false}, Case{"its nose in the crate", 499.5f, false},
        Case{"just behind the crate", 497.0f - 5.0f, true}, Case{"on the car", 801.0f, false},
        Case{"its nose on the car's tail", 797.0f, false}, Case{"well behind it", 780.0f, true},
        Case{"on the other lane", 500.0f, true}}) {
    const LaneId on =
        std::string(c.where) == "on the other lane" ? world.laneOf("Road", true, 1) : lane;
    EXPECT_EQ(world.traffic().placeIsClear(on, c.front, 4.1f), c.clear) << c.where;
  }
  // Spawning itself must refuse a taken place, not just the query.
  EXPECT_EQ(world.traffic().spawn(0, 0, lane, 502.0f, 10.0f), nullptr);
}

TEST(Spawning, TheSpawnerFillsTheRoadAroundItWithoutOverlapsAndClearOfTheTruck) {
  World world(crossroads());
  VehicleController& truck = rig::truck(world.scene(), {7.125f, 0.02f, -200.0f});
  GameObject& spawner = truck.gameObject().addChild("TrafficSpawner");
  TrafficSpawner& spawn = spawner.addComponent<TrafficSpawner>();
  world.traffic().awake();  // finds the spawner that came after it
  world.run(20.0);
  const std::vector<TrafficCar*> cars = world.traffic().cars();
  EXPECT_EQ(static_cast<int>(cars.size()), spawn.carCount);
  for (TrafficCar* car : cars) {
    const float away = glm::distance(car->transform().position(), truck.transform().position());
    EXPECT_GT(away, 6.0f) << "a car came down on the truck";
    // The 10 m of slack is for cars that leave the radius between two checks: at 25 m/s a car
    // covers 5 m in a fifth of a second.
    EXPECT_LT(away, spawn.despawnRadius + 10.0f) << "checked five times a second";
    EXPECT_FALSE(car->crashed());
  }
  EXPECT_EQ(world.traffic().health().overlaps, 0);
  EXPECT_EQ(world.traffic().health().offRoad, 0);
}

TEST(Spawning, CarsFarBehindThePlayerAreRemovedAndTheRoadAheadRefills) {
  World world(crossroads());
  GameObject& holder = world.scene().createObject("Truck");
  holder.transform().setPosition({0, 0, -900});
  TrafficSpawner& spawn = holder.addChild("TrafficSpawner").addComponent<TrafficSpawner>();
  spawn.carCount = 12;
  world.traffic().awake();
  world.run(5.0);
  ASSERT_EQ(world.traffic().cars().size(), 12u);
  const std::vector<TrafficCar*> before = world.traffic().cars();
  // The holder moves 1800 m, so the old cars fall behind and the full count must be made up around
  // the new place.
  holder.transform().setPosition({0, 0, 900});  // a jump as a tow makes
  world.run(3.0);
  for (TrafficCar* car : world.traffic().cars()) {
    const glm::vec3 p = car->transform().position();
    // Only the distance along the ground is compared; height is left out.
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z - 900.0f)), spawn.despawnRadius);
  }
  EXPECT_EQ(world.traffic().cars().size(), 12u);
}

TEST(Spawning, OnceTheRoadIsFilledNewCarsAppearOutOfTheCamerasSight) {
  World world(straight(6000.0f));
  GameObject& eye = world.scene().createObject("Main Camera");
  eye.tag("MainCamera");
  eye.addComponent<Camera>();
  eye.transform().setPosition({7.0f, 3.0f, 0.0f});  // looking north along the road
  GameObject& holder = world.scene().createObject("Truck");
  TrafficSpawner& spawn = holder.addChild("TrafficSpawner").addComponent<TrafficSpawner>();
  spawn.carCount = 16;
  world.traffic().awake();
  world.run(2.0);  // the first fill comes wherever there is room
  ASSERT_EQ(world.traffic().cars().size(), 16u);
  std::set<const GameObject*> known;
  for (TrafficCar* car : world.traffic().cars()) known.insert(&car->gameObject());
  int fresh = 0;
  for (int round = 0; round < 6; ++round) {
    // Three cars leave; their places are taken by cars nobody sees come.
    std::vector<TrafficCar*> cars = world.traffic().cars();
    // The loop works on its own copy of the list, so despawning does not change it underneath.
    for (int i = 0; i < 3; ++i) world.traffic().despawn(*cars[static_cast<std::size_t>(i)]);
    world.run(1.0, [&] {
      for (TrafficCar* car : world.traffic().cars()) {
        // The insert fails for a car already known, so each new one is tested just once, in the
        // step it is first seen and before it can drive into view.
        if (!known.insert(&car->gameObject()).second) continue;
        ++fresh;
        EXPECT_FALSE(spawn.inSight(car->transform().position()))
            << "a car popped up in view at z = " << car->transform().position().z;
      }
    });
  }
  // Eighteen cars are removed in six rounds; at least twelve newcomers must have been seen, or the
  // sight check would have proved little.
  EXPECT_GE(fresh, 12);
}

}  // namespace
}  // namespace lh
