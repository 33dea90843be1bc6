// The sums of a delivery and the parking measure, as tables of cases.
#include "jobs/ParkSpot.h"
#include "jobs/Payout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lh::jobs {

namespace {

TEST(Payout, RewardParkBonusAndDamageMakeTheMoneyAndExperience) {
  struct Case {
    float reward, cargo;
    bool automatic;
    float park, damage, damageXp, money, experience;
  };
  const Case cases[] = {
      {3000, 1, false, 100, 0, 0, 3100, 600},            // intact, parked by hand
      {3000, 1, true, 0, 0, 0, 3000, 500},               // parked automatically: no bonus
      {3000, 0, false, 100, -600, -200, 2500, 400},      // wrecked: a fifth of the reward lost
      {3000, -0.4f, false, 100, -600, -200, 2500, 400},  // below 0 counts as wrecked
      {3000, 0.5f, true, 0, -300, -100, 2700, 400},
      {1000, 0.99f, false, 100, -2, -2.0f / 3, 1098, 100 + 1000.0f / 6 - 2.0f / 3},
  };
  for (const Case& c : cases) {
    const Payout p = computePayout(c.reward, c.cargo, c.automatic);
    const std::string label = std::to_string(c.reward) + " at " + std::to_string(c.cargo) +
                              (c.automatic ? " automatic" : " by hand");
    EXPECT_FLOAT_EQ(p.parkBonus, c.park) << label;
    EXPECT_NEAR(p.damage, c.damage, 1e-3) << label;
    EXPECT_NEAR(p.damageXp, c.damageXp, 1e-3) << label;
    EXPECT_NEAR(p.money, c.money, 1e-3) << label;
    EXPECT_NEAR(p.experience, c.experience, 1e-3) << label;
    EXPECT_NEAR(p.rewardXp(), c.reward / 6, 1e-3) << label;
  }
}

TEST(Payout, ExperienceRaisesOneOrSeveralLevelsAtTheThresholdHeldBefore) {
  struct Case {
    int level, xp, threshold;
    float gained;
    int levels, newLevel, newXp;
  };
  const Case cases[] = {
      {1, 0, 1000, 600.9f, 0, 1, 600},   // the whole part counts
      {1, 500, 1000, 500, 1, 2, 0},      // exactly the threshold
      {1, 900, 1000, 1200, 2, 3, 100},   // two levels at once, at the first level's threshold
      {2, 1100, 1200, 5000, 5, 7, 100},  // several levels
      {3, 100, 1400, 266.67f, 0, 3, 366},
  };
  for (const Case& c : cases) {
    const LevelGain gain = gainExperience(c.level, c.xp, c.threshold, c.gained);
    const std::string label = "level " + std::to_string(c.level) + " with " + std::to_string(c.xp) +
                              " gaining " + std::to_string(c.gained);
    EXPECT_EQ(gain.levelsGained, c.levels) << label;
    EXPECT_EQ(gain.level, c.newLevel) << label;
    EXPECT_EQ(gain.xp, c.newXp) << label;
  }
}

TEST(Payout, ElapsedSkyTimeReadsAsDaysHoursAndMinutes) {
  constexpr std::int64_t minute = 600'000'000;
  EXPECT_EQ(elapsedText(0), "0d 0h 0m");
  EXPECT_EQ(elapsedText((24 * 60 + 2 * 60 + 3) * minute + 59 * 10'000'000LL), "1d 2h 3m");
  EXPECT_EQ(elapsedText(-5 * minute), "0d 0h 0m") << "a clock set back reads as no time";
}

TEST(Parking, TheMeasureDecidesTheModeAndCompletion) {
  struct Case {
    float trailerYaw;
    float distance;
    const char* mode;
    float perc;
    bool parked;
  };
  // The bay faces yaw 180; the trailer must point more than 120 degrees away from that.
  const Case cases[] = {
      {0, 0, "slider", 100, true},
      {60, 0, "wrong", 0, false},    // exactly 120 degrees off counts as the wrong way
      {59, 0, "slider", 100, true},  // 121 degrees
      {-60, 0, "wrong", 0, false},
      {180, 0, "wrong", 0, false},  // facing the way out
      {0, std::sqrt(8.5f), "slider", 95, true},
      {0, 3, "slider", 100 - 9.0f / 170 * 100, false},
      {0, std::sqrt(170.0f), "slider", 0, false},
      {10, 15, "slider", 100 - 225.0f / 170 * 100, false},  // negative: the slider's minimum
  };
  for (const Case& c : cases) {
    const ParkingMeasure m =
        measureParking(180, {10, 0, 20}, c.trailerYaw, {10, 0, 20 + c.distance});
    const std::string label =
        "yaw " + std::to_string(c.trailerYaw) + " at " + std::to_string(c.distance) + " m";
    EXPECT_EQ(m.mode, c.mode) << label;
    if (m.mode == "slider") {
      EXPECT_NEAR(m.perc, c.perc, 1e-3) << label;
    }
    EXPECT_EQ(m.parked, c.parked) << label;
  }
}

}  // namespace

}  // namespace lh::jobs
