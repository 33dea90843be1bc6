// The truck on the ground: parked without creep or jitter, pulling away loaded within the time a
// heavy truck takes, holding its top speed, and the same drive giving the same end state.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "VehicleRig.h"

#include <gtest/gtest.h>

namespace lh::test {
namespace {

// Runs a truck, alone or with a trailer, on generated ground and measures the outcome in simulated
// time. The parked cases let the rig settle and then collect positions into a bounding box, whose
// longest side is the creep. The driving tests share a helper that opens the throttle and polls
// the speed, then check times, top speed and drift. The last test repeats one drive at several
// frame rates and compares the distances.
struct Spread {
  // The bounds start inside out, so the first point added becomes both min and max.
  glm::vec3 min{1e9f}, max{-1e9f};
  void add(glm::vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // Gives the longest side of the box, not its diagonal: 0.4 mm in x and 0.7 mm in z gives 0.7 mm.
  // With no point added the result is hugely negative, so the trailer's box is only checked when
  // there is a trailer.
  float largest() const {
    glm::vec3 d = max - min;
    return std::max({d.x, d.y, d.z});
  }
};

struct ParkCase {
  const char* name;
  float slope;
  bool withTrailer;
  bool handbrake;
};

class ParkedTruck : public ::testing::TestWithParam<ParkCase> {};

TEST_P(ParkedTruck, SettlesAndThenMovesLessThanAMillimetreInFiveSeconds) {
  const ParkCase& c = GetParam();
  rig::World world;
  rig::ground(world.scene(), c.slope);
  VehicleController& truck = rig::truck(world.scene(), {0.0f, 0.05f, 0.0f});
  VehicleTrailer* trailer = c.withTrailer ? &rig::trailer(world.scene(), truck) : nullptr;
  if (trailer) {
    ASSERT_TRUE(trailer->connect(truck));
  }
  truck.handbrakeInput = c.handbrake ? 1.0f : 0.0f;
  // The drop from the start height and the suspension's settling must be over before sampling
  // starts, or they would count as creep.
  world.run(4.0);
  Spread truckSpread, trailerSpread;
  world.run(5.0, [&] {
    truckSpread.add(truck.transform().position());
    if (trailer) trailerSpread.add(trailer->transform().position());
  });
  EXPECT_LT(truckSpread.largest(), 0.001f) << c.name;
  if (trailer) {
    EXPECT_LT(trailerSpread.largest(), 0.001f) << c.name;
  }
  // Three of the four cases leave the handbrake off, so the truck has to hold by itself when no
  // pedal is pressed.
  EXPECT_TRUE(truck.holding());
}

INSTANTIATE_TEST_SUITE_P(Cases, ParkedTruck,
                         ::testing::Values(ParkCase{"flat", 0.0f, false, false},
                                           ParkCase{"flat loaded", 0.0f, true, false},
                                           ParkCase{"slope handbrake", 6.0f, false, true},
                                           ParkCase{"slope loaded", 5.0f, true, false}),
                         [](const auto& test) {
                           std::string n = test.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "flat loaded" becomes "flat_loaded".
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

// Seconds from a standstill to `kmh` at full throttle (or -1 when not reached within `limit`).
float timeTo(rig::World& world, VehicleController& truck, float kmh, float limit) {
  // The throttle is left open on return; the top speed test relies on that for its later runs.
  truck.gasInput = 1.0f;
  float t = 0.0f;
  // Speed is polled every 0.1 s, so the result is rounded up to the next step.
  while (t < limit) {
    world.run(0.1);
    t += 0.1f;
    if (truck.speed >= kmh) return t;
  }
  return -1.0f;
}

TEST(TruckDrive, LoadedTruckReaches80KmhIn20To30Seconds) {
  rig::World world;
  rig::ground(world.scene());
  VehicleController& truck = rig::truck(world.scene(), {0.0f, 0.05f, -2000.0f});
  VehicleTrailer& trailer = rig::trailer(world.scene(), truck);
  ASSERT_TRUE(trailer.connect(truck));
  world.run(2.0);
  float seconds = timeTo(world, truck, 80.0f, 60.0f);
  std::printf("0-80 km/h loaded (8 t + 25 t): %.1f s, gear %d, %.0f rpm\n", seconds,
              truck.currentGear, truck.engineRPM);
  // The lower bound also catches the -1 that timeTo returns when the speed is not reached.
  EXPECT_GE(seconds, 20.0f);
  EXPECT_LE(seconds, 30.0f);
  EXPECT_LT(rig::hitchGap(truck, trailer), 0.05f);
}

TEST(TruckDrive, SoloTruckPullsAwayFasterAndHoldsItsTopSpeed) {
  rig::World world;
  rig::ground(world.scene());
  VehicleController& truck = rig::truck(world.scene(), {0.0f, 0.05f, -2500.0f});
  truck.maxspeed = 110.0f;
  world.run(2.0);
  float seconds = timeTo(world, truck, 80.0f, 60.0f);
  std::printf("0-80 km/h solo: %.1f s\n", seconds);
  // Needed beside the upper bound, since a -1 for "not reached" would pass as less than 20.
  EXPECT_GT(seconds, 0.0f);
  EXPECT_LT(seconds, 20.0f);
  world.run(40.0);
  float low = 1e9f, high = 0.0f, drift = 0.0f;
  // Drift is measured from here, after the 40 s run-up, so it covers only the last 10 s.
  float x0 = truck.transform().position().x;
  world.run(10.0, [&] {
    low = std::min(low, truck.speed);
    high = std::max(high, truck.speed);
    drift = std::max(drift, std::fabs(truck.transform().position().x - x0));
  });
  std::printf("top speed %.1f..%.1f km/h in gear %d at %.0f rpm\n", low, high, truck.currentGear,
              truck.engineRPM);
  EXPECT_GT(low, truck.maxspeed - 4.0f);
  EXPECT_LT(high, truck.maxspeed + 1.0f);
  EXPECT_LT(drift, 0.2f) << "a straight run must stay straight";
  // Gears count from 0, so the highest is totalGears - 1.
  EXPECT_EQ(truck.currentGear, truck.totalGears - 1);
}

// Metres a loaded truck covers in 12 s of real time at full throttle, drawn at `fps`. The
// gearbox is held in one gear: a gear change's clutch time is a routine counted in frames.
float distanceIn12Seconds(double fps) {
  rig::World world;
  rig::ground(world.scene());
  VehicleController& truck = rig::truck(world.scene(), {0.0f, 0.05f, -2000.0f});
  VehicleTrailer& trailer = rig::trailer(world.scene(), truck);
  trailer.connect(truck);
  truck.automaticGear = false;
  truck.currentGear = 3;
  world.run(2.0);
  const glm::vec3 from = truck.transform().position();
  truck.gasInput = 1.0f;
  // Frames are fed to the engine directly to choose their length: 60 fps gives 720 frames, 3 fps
  // gives 36 frames of a third of a second, both 12 s in total.
  for (int i = 0; i < int(std::lround(12.0 * fps)); ++i) Engine::instance().frame(1.0 / fps);
  return glm::length(truck.transform().position() - from);
}

TEST(TruckDrive, ASlowMachinesTruckDrivesAtRealSpeed) {
  const float smooth = distanceIn12Seconds(60.0);
  // Guards the comparison below: if the truck barely moved, every frame rate would agree. At 20 m
  // the 3% tolerance is 0.6 m.
  ASSERT_GT(smooth, 20.0f);
  for (double fps : {10.0, 4.0, 3.0}) {
    EXPECT_NEAR(distanceIn12Seconds(fps), smooth, smooth * 0.03f) << fps << " fps";
  }
}

}  // namespace
}  // namespace lh::test
