/*
 * Puts a simulated truck and trailer under the autopilot and judges it by lane offset, distance,
 * gap and who holds the controls. The world must run before autodrive starts, so that the bodies
 * have settled. Control passes to the autopilot on a successful start and returns when its seconds
 * run out or the test stops it; a refused start leaves the controls alone.
 */
#include <gtest/gtest.h>

#include "TrafficRig.h"
#include "platform/traffic/TrafficAutopilot.h"

namespace lh {
namespace {

using namespace trafficrig;

// A loaded rig: the test truck with its trailer, standing at the start of the slow lane.
struct Rig {
  VehicleController& truck;
  explicit Rig(World& world, float z = -1400.0f)
      : truck(rig::truck(world.scene(), {7.125f, 0.02f, z}, 8000.0f)) {
    rig::trailer(world.scene(), truck).connect(truck);
    world.run(1.0);
  }
};

float lateralOf(World& world, const VehicleController& truck) {
  const auto place =
      world.network().nearestAlong(truck.transform().position(), truck.transform().forward(), 4.0f);
  // No lane within 4 m along the truck's heading reads as 99 m, so a truck that has left the road
  // fails the limit on the worst offset instead of dropping out of it.
  return place ? place->lateral : 99.0f;
}

TEST(Autopilot, DrivesTheTruckThroughItsOwnControlsAlongTheLane) {
  World world(straight());
  Rig rig(world);
  ASSERT_TRUE(world.traffic().startAutodrive(rig.truck.gameObject(), 70.0f));
  EXPECT_TRUE(rig.truck.AIController) << "the player's controls are set aside";
  const glm::vec3 start = rig.truck.transform().position();
  float worst = 0.0f;
  world.run(70.0, [&] {
    if (Time::time() > 8.0f) worst = std::max(worst, std::abs(lateralOf(world, rig.truck)));
  });
  // 900 m in 70 s is a mean of about 13 m/s, pull-away included.
  EXPECT_GT(rig.truck.transform().position().z - start.z, 900.0f);
  EXPECT_GT(rig.truck.speed, 70.0f);
  EXPECT_LT(worst, 0.8f) << "metres off the lane's centre";
  EXPECT_EQ(world.traffic().autopilot(), nullptr) << "handed back after its time";
  EXPECT_FALSE(rig.truck.AIController);
  EXPECT_EQ(rig.truck.gasInput, 0.0f);
}

TEST(Autopilot, BrakesForAQueueAndStopsBehindIt) {
  World world(straight());
  Rig rig(world);
  const LaneId lane = world.laneOf("Road");
  TrafficCar& stopped = world.car(lane, 700.0f, 0.0f);
  driverOf(stopped).maxSpeed = 0.0f;
  ASSERT_TRUE(world.traffic().startAutodrive(rig.truck.gameObject(), -1.0f));
  world.run(90.0);
  const float carRear = stopped.transform().position().z - 0.5f * stopped.length;
  // The negative time keeps the autopilot on after 90 s, so it can still be asked for its front
  // here; once handed back, autopilot() is null.
  const float truckFront = world.traffic().autopilot()->front().z;
  EXPECT_LT(rig.truck.speed, 1.0f);
  EXPECT_GT(carRear - truckFront, 1.0f);
  EXPECT_LT(carRear - truckFront, 15.0f);
  EXPECT_FALSE(stopped.crashed());
  world.traffic().stopAutodrive();
  EXPECT_FALSE(rig.truck.AIController);
}

TEST(Autopilot, RefusesAVehicleOffTheLanes) {
  World world(straight());
  VehicleController& truck = rig::truck(world.scene(), {60.0f, 0.02f, 0.0f});
  world.run(0.5);
  EXPECT_FALSE(world.traffic().startAutodrive(truck.gameObject(), 10.0f));
  EXPECT_FALSE(truck.AIController);
}

}  // namespace
}  // namespace lh
