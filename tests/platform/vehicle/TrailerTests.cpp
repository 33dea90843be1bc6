// The trailer on its joint: the hitch holds through a curve and the trailer follows the truck
// round it, it can be backed up in a straight line, unhitched it stays put, and it follows a
// new truck when re-linked.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VehicleRig.h"

#include <gtest/gtest.h>

namespace lh::test {
namespace {

// Hitches a trailer to a truck, lets the pair settle, and then drives, reverses, unhitches or
// re-links it. The curve and reversing tests sample the articulation angle during the run and keep
// the worst value, so a brief jackknife is not missed. The hitch gap shows whether the joint holds
// while the two are linked, and how far the truck has gone once they are not.
class HitchedTrailer : public ::testing::Test {
 protected:
  void SetUp() override {
    rig::ground(world.scene());
    truck = &rig::truck(world.scene(), {0.0f, 0.05f, -1500.0f});
    trailer = &rig::trailer(world.scene(), *truck);
    // A failed assertion in SetUp also skips the test body, so no test runs with an unhitched
    // pair.
    ASSERT_TRUE(trailer->connect(*truck));
    world.run(1.5);
  }
  rig::World world;
  VehicleController* truck = nullptr;
  VehicleTrailer* trailer = nullptr;
};

TEST_F(HitchedTrailer, HoldsAtTheFifthWheelAndFollowsRoundACurve) {
  EXPECT_TRUE(trailer->isTrailerConnected);
  EXPECT_EQ(truck->trailer(), trailer);
  truck->gasInput = 0.6f;
  // Cutting the throttle above 30 and opening it below holds the speed near 30, slow enough for
  // the curve that follows.
  world.run(10.0, [&] { truck->gasInput = truck->speed > 30.0f ? 0.0f : 0.6f; });
  float widest = 0.0f, gap = 0.0f;
  truck->steerInput = 0.6f;
  float turned = 0.0f;
  glm::vec3 heading = truck->transform().forward();
  world.run(8.0, [&] {
    glm::vec3 now = truck->transform().forward();
    // For level unit vectors the y of the cross product is the sine of the turn since the last
    // sample: 0.0175 gives about 1 degree. The small turns are summed because asin alone cannot
    // tell angles beyond 90 degrees, and the clamp keeps rounding from pushing it out of its
    // range.
    turned += glm::degrees(std::asin(std::clamp(glm::cross(heading, now).y, -1.0f, 1.0f)));
    heading = now;
    truck->gasInput = truck->speed > 30.0f ? 0.0f : 0.6f;
    widest = std::max(widest, std::fabs(trailer->articulationAngle()));
    gap = std::max(gap, rig::hitchGap(*truck, *trailer));
  });
  std::printf("turned %.0f deg, widest articulation %.1f deg, largest hitch gap %.3f m\n", turned,
              widest, gap);
  EXPECT_GT(turned, 90.0f) << "the truck went round a real curve";
  EXPECT_GT(widest, 3.0f) << "the trailer swung out against the truck";
  EXPECT_LT(widest, 60.0f);
  EXPECT_LT(gap, 0.05f) << "the hitch holds";
  truck->steerInput = 0.0f;
  world.run(15.0, [&] { truck->gasInput = truck->speed > 30.0f ? 0.0f : 0.6f; });
  EXPECT_LT(std::fabs(trailer->articulationAngle()), 3.0f) << "straight again, it lines up";
}

TEST_F(HitchedTrailer, BacksUpAFewMetresInLine) {
  truck->changeGear(-1);
  // Waits out the clutch delay, as direction turns to -1 only when the gear goes in.
  world.run(0.6);
  ASSERT_EQ(truck->direction, -1);
  glm::vec3 start = trailer->transform().position();
  truck->gasInput = 0.4f;
  float widest = 0.0f;
  world.run(10.0, [&] { widest = std::max(widest, std::fabs(trailer->articulationAngle())); });
  float travelled = glm::length(trailer->transform().position() - start);
  std::printf("reversed %.1f m, widest articulation %.1f deg\n", travelled, widest);
  EXPECT_GT(travelled, 5.0f);
  EXPECT_LT(widest, 10.0f);
  EXPECT_LT(rig::hitchGap(*truck, *trailer), 0.05f);
  // The distance above has no sign; only this shows that the trailer moved against its own
  // heading.
  EXPECT_LT(glm::dot(trailer->transform().position() - start, trailer->transform().forward()), 0.0f)
      << "it went backwards";
}

TEST_F(HitchedTrailer, UnhitchedItStaysWhileTheTruckDrivesOff) {
  trailer->disconnect();
  EXPECT_FALSE(trailer->isTrailerConnected);
  EXPECT_EQ(truck->trailer(), nullptr);
  glm::vec3 parked = trailer->transform().position();
  truck->gasInput = 0.5f;
  world.run(6.0);
  EXPECT_GT(rig::hitchGap(*truck, *trailer), 5.0f);
  // Without a front support the nose dips onto the ground; it must not roll away.
  glm::vec3 now = trailer->transform().position();
  // Only x and z count, so the dipping nose is allowed while rolling or sliding is not.
  EXPECT_LT(glm::length(glm::vec2(now.x - parked.x, now.z - parked.z)), 0.3f);
}

TEST_F(HitchedTrailer, TowByRelinksEveryWheelToTheNewTruck) {
  // Placed 20 to the side, clear of the first truck and its trailer.
  VehicleController& other = rig::truck(world.scene(), {20.0f, 0.05f, -1500.0f});
  world.run(0.1);
  trailer->towBy(other);
  EXPECT_EQ(trailer->carController.get(), &other);
  int linked = 0;
  for (VehicleWheel* w : trailer->gameObject().getComponentsInChildren<VehicleWheel>()) {
    EXPECT_EQ(w->carController.get(), &other);
    ++linked;
  }
  // Without the count, a search that found no wheels would pass the loop unnoticed.
  EXPECT_EQ(linked, 6);
}

}  // namespace
}  // namespace lh::test
