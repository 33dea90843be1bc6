/*
 * Checks the sun and moon formulas against known astronomy for Berlin, with no engine or scene
 * involved. Times are local and the place carries its offset from UTC. Directions use +x for east,
 * +y for up and -z for south, and azimuth 180 is south.
 */
#include "platform/sky/SunPosition.h"

#include <gtest/gtest.h>

namespace lh::sky {
namespace {

// Latitude, longitude and hours ahead of UTC; the offset stays at 1 in June too, without summer
// time.
const Place berlin{52.52f, 13.40f, 1.0f};

TEST(SunPosition, StandsHighestAroundNoonInTheSouth) {
  const Bearing noon = sun({2026, 6, 21, 12, 8}, berlin);  // solar noon in Berlin on standard time
  // Noon height is 90 minus the latitude plus the sun's tilt at midsummer: 90 - 52.52 + 23.44 =
  // 60.92 degrees.
  EXPECT_NEAR(noon.elevation, 90 - 52.52 + 23.44, 1.0);
  EXPECT_NEAR(noon.azimuth, 180, 3.0);
  EXPECT_GT(noon.direction.y, 0.8f);
  EXPECT_LT(noon.direction.z, 0) << "south is -z";
}

TEST(SunPosition, RisesInTheEastAndSetsInTheWestAndIsDownAtMidnight) {
  struct Case {
    clock::DateTime time;
    float elevationMin, elevationMax;
  };
  // By the same sum midwinter noon is 90 - 52.52 - 23.44 = 14.04 degrees, and near midnight in
  // midsummer the sun is about as far below the horizon.
  for (const Case& c : {Case{{2026, 3, 20, 0, 0}, -90, -20}, Case{{2026, 12, 21, 12, 0}, 10, 16},
                        Case{{2026, 6, 21, 23, 30}, -20, -5}}) {
    const float elevation = sun(c.time, berlin).elevation;
    EXPECT_GE(elevation, c.elevationMin) << c.time.month << "/" << c.time.hour;
    EXPECT_LE(elevation, c.elevationMax) << c.time.month << "/" << c.time.hour;
  }
  EXPECT_GT(sun({2026, 3, 20, 7, 0}, berlin).direction.x, 0.5f) << "morning sun in the east (+x)";
  EXPECT_LT(sun({2026, 3, 20, 17, 0}, berlin).direction.x, -0.5f) << "evening sun in the west";
}

TEST(SunPosition, DayFactorBlendsThroughTwilight) {
  EXPECT_EQ(dayFactor(-20), 0);
  EXPECT_EQ(dayFactor(30), 1);
  EXPECT_NEAR(dayFactor(0), 0.5f, 1e-6);
  EXPECT_LT(dayFactor(-3), dayFactor(3));
}

TEST(SunPosition, FullMoonStandsOppositeTheSun) {
  // The phase runs over one lunar month with 0.5 at full moon, so 0.02 allows about 14 hours.
  EXPECT_NEAR(moonPhase({2026, 3, 3, 12, 38}), 0.5f, 0.02f)
      << "full moon of 3 March 2026, 11:38 UTC";
  const Bearing moonAtMidnight = moon({2026, 3, 3, 0, 0}, berlin);
  EXPECT_GT(moonAtMidnight.elevation, 20) << "a full moon is up at midnight";
}

}  // namespace
}  // namespace lh::sky
