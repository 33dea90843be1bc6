/*
 * Drives cars through following, braking, junctions, lane keeping and collisions in a simulated
 * world, and checks what their drivers make of it. A test places cars by lane distance, measured
 * to the front bumper, sets a driver's top speed to make it a steady leader or a standing
 * obstacle, and steps the world. Worst values are gathered in a callback during the run, because
 * the end state alone would hide a brief touch or a swerve. Navigation is also tested by itself,
 * without cars, to see which roads it picks.
 */
#include <gtest/gtest.h>

#include "TrafficRig.h"
#include "platform/traffic/DriverModel.h"

#include <algorithm>
#include <set>

namespace lh {
namespace {

using namespace trafficrig;

// ---- following ----

struct FollowCase {
  float speed;  // m/s the leader holds
};

class FollowingDistance : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowingDistance, SettlesAtTheHeadwayGapBehindALeaderAtSpeed) {
  const float v = GetParam().speed;
  World world(straight());
  const LaneId lane = world.laneOf("Road");
  TrafficCar& leader = world.car(lane, 400.0f, v);
  // The cap stops the leader from speeding up on the empty road, so the follower has one steady
  // speed to settle to.
  driverOf(leader).maxSpeed = v;
  TrafficCar& follower = world.car(lane, 300.0f, v);
  driverOf(follower).desiredSpeedFactor = 1.2f;  // keen: the leader sets the pace
  float closest = 1e9f;
  world.run(80.0, [&] { closest = std::min(closest, gapBetween(follower, leader)); });
  const DriverModel& model = driverOf(follower).model;
  const float wanted = model.desiredGap(v, v);  // s0 + v T
  // The tolerance grows with speed: 0.24 m/s at 8 m/s, 0.66 m/s at 22 m/s.
  EXPECT_NEAR(driverOf(follower).speed, v, 0.03f * v);
  EXPECT_GE(gapBetween(follower, leader), wanted);
  EXPECT_LE(gapBetween(follower, leader), 1.5f * wanted);
  // The closest approach covers the whole run, so dipping under the standstill gap while settling
  // fails even if the final gap is right.
  EXPECT_GT(closest, model.minimumGap);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FollowingDistance,
                         ::testing::Values(FollowCase{8.0f}, FollowCase{15.0f}, FollowCase{22.0f}));

// ---- braking ----

struct StopCase {
  float speed;  // m/s the follower comes at
  float room;   // metres from its front to the stopped car's rear at the start
};

class BrakingForAStoppedCar : public ::testing::TestWithParam<StopCase> {};

TEST_P(BrakingForAStoppedCar, StopsBehindItWithinTheTyresLimit) {
  const StopCase c = GetParam();
  World world(straight());
  const LaneId lane = world.laneOf("Road");
  TrafficCar& stopped = world.car(lane, 1200.0f, 0.0f);
  driverOf(stopped).maxSpeed = 0.0f;
  // The distance given is the front's, so the stopped car's length comes off as well as the room;
  // what is left between the bumpers is exactly c.room.
  TrafficCar& follower = world.car(lane, 1200.0f - stopped.overallLength() - c.room, c.speed);
  float hardest = 0.0f, closest = 1e9f;
  world.run(60.0, [&] {
    // Braking is a negative acceleration, so the hardest braking is the smallest value seen.
    hardest = std::min(hardest, driverOf(follower).acceleration);
    closest = std::min(closest, gapBetween(follower, stopped));
  });
  const DriverModel& model = driverOf(follower).model;
  EXPECT_LT(driverOf(follower).speed, 0.05f);
  EXPECT_GE(hardest, -model.maxBraking);
  EXPECT_GT(closest, 0.5f * model.minimumGap);
  EXPECT_LT(gapBetween(follower, stopped), model.minimumGap + 3.5f);
  EXPECT_FALSE(follower.crashed());
}

// Stopping just at the bumper takes v * v / (2 * room): about 0.9, 1.3 and 1.8 m/s2 for the first
// three, but 625 / 120 = 5.2 for the last, which is the emergency case.
INSTANTIATE_TEST_SUITE_P(Approaches, BrakingForAStoppedCar,
                         ::testing::Values(StopCase{12.0f, 80.0f}, StopCase{20.0f, 150.0f},
                                           StopCase{28.0f, 220.0f}, StopCase{25.0f, 60.0f}));

TEST(Braking, AFollowerReactsToTheLeaderBrakingHardWithoutTouchingIt) {
  World world(straight());
  const LaneId lane = world.laneOf("Road");
  TrafficCar& leader = world.car(lane, 400.0f, 24.0f);
  driverOf(leader).maxSpeed = 24.0f;
  TrafficCar& follower = world.car(lane, 330.0f, 24.0f);
  // The keen follower closes up on the leader instead of dropping back, so that the emergency stop
  // catches it at its following gap.
  driverOf(follower).desiredSpeedFactor = 1.2f;
  world.run(30.0);                   // settle into following
  driverOf(leader).maxSpeed = 0.0f;  // an emergency stop
  float closest = 1e9f, leaderHardest = 0.0f;
  world.run(20.0, [&] {
    closest = std::min(closest, gapBetween(follower, leader));
    leaderHardest = std::min(leaderHardest, driverOf(leader).acceleration);
  });
  // Without this the test could pass on a leader that merely rolled to a halt and asked little of
  // the follower.
  EXPECT_LT(leaderHardest, -6.0f) << "the leader should have stopped hard";
  EXPECT_LT(driverOf(follower).speed, 0.05f);
  EXPECT_GT(closest, 1.0f);
}

// The player's truck (a dynamic body tagged "Player") standing on the road.
struct PlayerCase {
  const char* what;
  float x;    // the truck's offset from the road's centre line
  float yaw;  // degrees
  bool blocks;
};

class BrakingForThePlayer : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(BrakingForThePlayer, StopsForATruckInItsLaneAndPassesOneBeside) {
  const PlayerCase c = GetParam();
  World world(straight());
  VehicleController& truck = rig::truck(world.scene(), {c.x, 0.02f, 0.0f}, 8000.0f, c.yaw);
  world.run(0.5);
  const LaneId lane = world.laneOf("Road");
  // The lane runs straight along +z from its start, so the lane distance of the truck at z = 0 is
  // the start's z with its sign turned: a start at z = -1500 would give 1500.
  const float truckAt = -world.network().lane(lane).path.positionAt(0.0f).z;  // lane distance
  TrafficCar& car = world.car(lane, truckAt - 220.0f, 22.0f);
  world.run(40.0);
  const float front = navigationOf(car).distance();
  if (c.blocks) {
    EXPECT_LT(driverOf(car).speed, 0.05f) << c.what;
    EXPECT_LT(front, truckAt - 1.5f) << c.what;
    EXPECT_FALSE(car.crashed()) << c.what;
  } else {
    // The car must cover the 220 m to the truck and 300 m more in 40 s, a mean of 13 m/s; one that
    // stopped or crawled beside the truck falls short.
    EXPECT_GT(front, truckAt + 300.0f) << c.what;
  }
  EXPECT_LT(glm::length(truck.transform().position() - glm::vec3(c.x, 0, 0)), 1.0f)
      << "nothing pushed the truck";
}

// The slow lane's centre is at x = 7.125, so the truck at 9.0 is 1.875 m off it and still in the
// way, while the one at 3.375 stands 3.75 m to the side and must not stop the car.
INSTANTIATE_TEST_SUITE_P(Places, BrakingForThePlayer,
                         ::testing::Values(PlayerCase{"along the slow lane", 7.125f, 0.0f, true},
                                           PlayerCase{"across both lanes", 5.0f, 90.0f, true},
                                           PlayerCase{"half on the slow lane", 9.0f, 0.0f, true},
                                           PlayerCase{"in the fast lane", 3.375f, 0.0f, false},
                                           PlayerCase{"on the other carriageway", -7.125f, 180.0f,
                                                      false}));

// ---- junctions ----

TEST(Junctions, APlannedRoadDecidesTheWayAndOtherwiseEveryWayButBackIsTaken) {
  World world(crossroads());
  const LaneNetwork& network = world.network();
  const LaneId fromSouth = world.laneOf("SouthRoad");
  RandomGenerator random(3);
  struct Case {
    std::vector<std::string> planned;
    const char* expected;  // the road taken, or nullptr: any but back
  };
  // Finds a road's id by way of its lanes: the name gives a lane, and the lane with that id knows
  // its road. An unknown name ends in -1 if no lane matches.
  auto roadId = [&](const std::string& name) {
    for (std::size_t e = 0; e < network.size(); ++e) {
      const TrafficLane& lane = network.lane(static_cast<LaneId>(e));
      if (!lane.connector() && world.laneOf(name.c_str()) == static_cast<LaneId>(e))
        return lane.road;
    }
    return -1;
  };
  // The last plan does not name the road the car is on, so it gives no way onward from there and
  // the choice falls to the random generator.
  for (const Case& c :
       {Case{{"SouthRoad", "EastRoad"}, "EastRoad"}, Case{{"SouthRoad", "NorthRoad"}, "NorthRoad"},
        Case{{"EastRoad"}, nullptr}}) {
    std::set<RoadEdgeId> taken;
    // Forty tries let a random choice show all its ways; with two equally likely ones, missing
    // either is next to impossible. The fixed seed makes the outcome repeatable.
    for (int i = 0; i < 40; ++i) {
      TrafficNavigation nav;
      // The plan must be in place before the car is, since placing it already settles the next
      // lane.
      for (const std::string& name : c.planned) nav.plannedRoads.push_back(roadId(name));
      nav.place(network, fromSouth, 10.0f, random);
      ASSERT_GE(nav.nextLane(), 0);
      taken.insert(network.lane(nav.nextLane()).toRoad);
    }
    if (c.expected) {
      EXPECT_EQ(taken, std::set<RoadEdgeId>{roadId(c.expected)});
    } else {
      // SouthRoad is not in the set, so a single turn back in the forty tries fails the
      // comparison.
      EXPECT_EQ(taken, (std::set<RoadEdgeId>{roadId("NorthRoad"), roadId("EastRoad")}));
    }
  }
  // At a dead end the only way is back.
  TrafficNavigation nav;
  nav.place(network, world.laneOf("EastRoad"), 10.0f, random);
  EXPECT_EQ(network.lane(nav.nextLane()).toRoad, network.lane(world.laneOf("EastRoad")).road);
}

TEST(Junctions, CrossingStreamsTakeTurnsAndNoCarsOverlap) {
  World world(crossroads());
  const LaneId fromSouth = world.laneOf("SouthRoad");
  const LaneId fromEast = world.laneOf("EastRoad", false);
  const float southEnd = world.network().lane(fromSouth).length();
  const float eastEnd = world.network().lane(fromEast).length();
  std::vector<TrafficCar*> cars;
  for (int i = 0; i < 4; ++i) {
    // The fronts start 60, 100, 140 and 180 m before the junction on both roads, so the two
    // streams reach it together, pair by pair.
    cars.push_back(&world.car(fromSouth, southEnd - 60.0f - 40.0f * i, 18.0f));
    cars.push_back(&world.car(fromEast, eastEnd - 60.0f - 40.0f * i, 18.0f));
  }
  world.run(60.0);
  EXPECT_EQ(world.traffic().health().overlaps, 0);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    const LaneId now = navigationOf(*cars[i]).lane();
    const LaneId start = i % 2 == 0 ? fromSouth : fromEast;
    // A car has crossed when it is neither on its starting lane nor still on a connector inside
    // the junction. Even indexes came from the south and odd ones from the east, as they were
    // pushed in turn.
    EXPECT_TRUE(now != start && !world.network().lane(now).connector())
        << "car " << i << " has not crossed within a minute";
  }
}

// ---- lanes ----

TEST(LaneKeeping, CarsStayOnTheLaneThroughBendsAndTurns) {
  World world(crossroads());
  struct Case {
    const char* road;
    bool forward;
    int index;
  };
  for (const Case c : {Case{"NorthRoad", true, 0}, Case{"NorthRoad", true, 1},
                       Case{"Bend", false, 0}, Case{"SouthRoad", true, 1}}) {
    const LaneId lane = world.laneOf(c.road, c.forward, c.index);
    TrafficCar& car = world.car(lane, 20.0f, 20.0f);
    float worst = 0.0f;
    world.run(40.0, [&] {
      const auto place =
          world.network().nearestAlong(car.transform().position(), car.transform().forward(), 3.0f);
      // A car with no lane within 3 m along its heading counts as 99 m off, so losing the lane
      // cannot pass unseen.
      worst = std::max(worst, place ? std::abs(place->lateral) : 99.0f);
    });
    EXPECT_LT(worst, 0.35f) << c.road << " lane " << c.index;
    // Each car is taken away before the next is placed, so that the cases do not get in each
    // other's way.
    world.traffic().despawn(car);
    world.run(0.1);
  }
  EXPECT_EQ(world.traffic().health().offRoad, 0);
}

// ---- hits ----

TEST(Hits, ACarThePlayerHitsIsKnockedOffItsLaneAndStops) {
  World world(straight());
  const LaneId lane = world.laneOf("Road");
  TrafficCar& car = world.car(lane, 1000.0f, 0.0f);
  driverOf(car).maxSpeed = 0.0f;
  world.run(0.5);
  const glm::vec3 at = car.transform().position();
  GameObject& block = world.scene().createObject("Block");
  // The block is 6 m long, so its front face starts 9 m behind the car's origin and leaves clear
  // room for a run-up.
  block.transform().setPosition(at + glm::vec3(0.0f, 1.0f, -12.0f));
  Rigidbody& body = block.addComponent<Rigidbody>();
  body.mass = 8000.0f;
  block.addComponent<BoxCollider>().size = {2.4f, 1.6f, 6.0f};
  // The step lets the new body join the physics before it is given its speed.
  world.run(0.1);
  body.velocity({0.0f, 0.0f, 12.0f});
  world.run(2.0);
  ASSERT_TRUE(car.crashed());
  const Rigidbody* carBody = car.gameObject().getComponent<Rigidbody>();
  // After the hit the car must be moved by the physics and no longer be kinematic, or the push
  // could not carry it along.
  EXPECT_FALSE(carBody->isKinematic);
  EXPECT_GT(car.transform().position().z, at.z + 1.0f) << "pushed along";
  world.run(8.0);
  EXPECT_LT(glm::length(carBody->velocity()), 0.3f);
  EXPECT_EQ(world.traffic().health().knocked, 1);
}

}  // namespace
}  // namespace lh
