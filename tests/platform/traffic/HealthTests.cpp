// The traffic's health is what a soak session asserts; a check that cannot see a fault would
// pass any run, so each fault is put where the cars stand and must be counted.
#include <gtest/gtest.h>

#include "TrafficRig.h"
#include "platform/physics/PhysicsComponents.h"

#include <cctype>
#include <string>

namespace lh {
namespace {

using namespace trafficrig;

constexpr std::size_t kHatchback = 0;
constexpr std::size_t kLorry = 3;

struct FaultCase {
  const char* fault;
  std::size_t leaderKind;
  glm::vec3 shift;  // the follower moved by this from its place on the lane
  int overlaps, offRoad, underGround, groundUnknown = 0;
};

class Health : public ::testing::TestWithParam<FaultCase> {};

TEST_P(Health, CountsWhatTheCarsPositionsShow) {
  const FaultCase c = GetParam();
  World world(straight());
  const LaneId lane = world.laneOf("Road");
  TrafficCar& leader = world.car(lane, 1000.0f, 0.0f, c.leaderKind);
  // Four metres behind the leader's rear (or its trailer's), on the slow lane.
  TrafficCar& follower = world.car(lane, 1000.0f - leader.overallLength() - 4.0f, 0.0f);
  for (TrafficCar* car : {&leader, &follower}) driverOf(*car).maxSpeed = 0.0f;
  world.run(0.1);  // the ground's collider joins the physics
  follower.transform().setPosition(follower.transform().position() + c.shift);
  // At once, and spread over steps: each car looked at once, whichever slice holds it.
  for (const int slices : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "in " << slices << " slices");
    TrafficHealth health;
    for (int slice = 0; slice < slices; ++slice) {
      health.checkSlice(world.network(), world.traffic().cars(), &PhysicsSystem::current()->world(),
                        slice, slices);
    }
    EXPECT_EQ(health.checks, 1);
    EXPECT_EQ(health.overlaps, c.overlaps) << c.fault;
    EXPECT_EQ(health.offRoad, c.offRoad) << c.fault;
    EXPECT_EQ(health.underGround, c.underGround) << c.fault;
    EXPECT_EQ(health.groundUnknown, c.groundUnknown) << c.fault;
  }
}

// The road runs north along +z; its slow lane lies 7.125 m east of the centre line, the fast lane
// 3.375 m.
INSTANTIATE_TEST_SUITE_P(
    Faults, Health,
    ::testing::Values(
        FaultCase{"nothing wrong", kHatchback, {0, 0, 0}, 0, 0, 0},
        FaultCase{"its nose in the car ahead", kHatchback, {0, 0, 4.5f}, 1, 0, 0},
        FaultCase{"its nose in the lorry's trailer", kLorry, {0, 0, 4.5f}, 1, 0, 0},
        FaultCase{"beside the lorry's cab", kLorry, {-3.75f, 0, 22.0f}, 0, 0, 0},
        FaultCase{"half across the lane line into the cab", kLorry, {-1.5f, 0, 22.0f}, 1, 0, 0},
        FaultCase{"on the verge", kHatchback, {3.0f, 0, 0}, 0, 1, 0},
        FaultCase{"sunk into the road", kHatchback, {0, -0.8f, 0}, 0, 0, 1},
        FaultCase{"floating above it", kHatchback, {0, 0.8f, 0}, 0, 0, 1},
        FaultCase{"a hand's breadth high", kHatchback, {0, 0.3f, 0}, 0, 0, 0},
        FaultCase{"where no ground is loaded", kHatchback, {5000.0f, 0, 0}, 0, 1, 0, 1}),
    [](const ::testing::TestParamInfo<FaultCase>& each) {
      std::string name = each.param.fault;
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(HealthOfKnockedCars, IsCountedOnceAndNotAsOffTheRoad) {
  World world(straight());
  const LaneId lane = world.laneOf("Road");
  TrafficCar& car = world.car(lane, 1000.0f, 0.0f);
  world.run(0.1);
  car.crash({0, 0, 0});
  // A knocked car ends where it slid: off its lane and on the verge is no fault of the drivers.
  car.transform().setPosition(car.transform().position() + glm::vec3(6.0f, 0.0f, 1.0f));
  TrafficHealth health;
  for (int i = 0; i < 3; ++i) {
    health.check(world.network(), world.traffic().cars(), &PhysicsSystem::current()->world());
  }
  EXPECT_EQ(health.knocked, 1);
  EXPECT_EQ(health.overlaps + health.offRoad + health.underGround, 0);
  EXPECT_EQ(health.checks, 3);
}

}  // namespace
}  // namespace lh
