// Cruise control driving a real truck: the held speed over a minute on the flat, and up a 4 %
// grade with a loaded trailer, through the real throttle and its corrections every 3 s.
#include <algorithm>
#include <cstdio>

#include <gtest/gtest.h>

#include "RoadRig.h"

namespace lh::truck::test {
namespace {

struct Band {
  float lowest = 1e9f, highest = -1e9f;
  float fullestThrottle = 0;
};

// Engages cruise control at the truck's speed and watches the speed against the held one for
// `seconds`, from when the truck is `from` metres up the road (0: at once).
Band holdFor(RoadRig& rig, double seconds, float from = -1e9f) {
  rig.seconds(1.5);  // the driver lifts off the gas, then sets cruise control
  rig.buttons().OnClick("CC");
  EXPECT_TRUE(rig.truck->isCCOn);
  while (rig.truck->transform().position().z < from) rig.frame();
  Band band;
  rig.seconds(seconds, [&] {
    const float off = rig.truck->speed - rig.buttons().ccSpeed;
    band.lowest = std::min(band.lowest, off);
    band.highest = std::max(band.highest, off);
    band.fullestThrottle = std::max(band.fullestThrottle, rig.controls().ccInput);
  });
  EXPECT_TRUE(rig.truck->isCCOn) << "nothing cancelled it";
  std::printf("held %.1f km/h: %+.1f .. %+.1f km/h, throttle up to %.2f\n", rig.buttons().ccSpeed,
              band.lowest, band.highest, band.fullestThrottle);
  return band;
}

TEST(CruiseControlDrive, HoldsTheSpeedWithinThreeKmhForAMinuteOnTheFlat) {
  for (float speed : {70.0f, 80.0f}) {
    SCOPED_TRACE(speed);
    RoadRig rig({.truck = "Renault"});
    ASSERT_TRUE(rig.accelerateTo(speed));
    const Band band = holdFor(rig, 60);
    EXPECT_GE(band.lowest, -3.0f);
    EXPECT_LE(band.highest, 3.0f);
  }
}

TEST(CruiseControlDrive, HoldsTheSpeedWithinSixKmhUpAFourPercentGradeWithALoadedTrailer) {
  RoadRig rig({.truck = "Scania", .trailer = "CurtainSide", .grade = 0.04f, .flat = 1400});
  ASSERT_TRUE(rig.accelerateTo(64));
  const float climb = -2900 + 1400 + 40;  // the whole rig on the grade
  const Band band = holdFor(rig, 60, climb);
  EXPECT_GE(band.lowest, -6.0f);
  EXPECT_LE(band.highest, 6.0f);
}

}  // namespace
}  // namespace lh::truck::test
