#pragma once
// The sums of a delivered job, apart from the panel that shows them: what the reward, the park
// bonus and the cargo's damage come to in money and experience, and the levels that experience
// buys. All in 32-bit floats as the panel shows them.
#include <cstdint>
#include <string>

namespace lh::jobs {

struct Payout {
  float reward = 0;      // R, the job's reward
  float parkBonus = 0;   // P: 100 parked by hand, 0 parked automatically
  float damage = 0;      // D: negative or zero, up to a fifth of the reward lost
  float damageXp = 0;    // DX = D / 3
  float money = 0;       // M = P + R + D
  float experience = 0;  // X = P + R / 6 + DX
  float rewardXp() const { return reward / 6; }
};

// `cargoCondition` is TrailerDamage: 1 intact, 0 or less wrecked.
Payout computePayout(float reward, float cargoCondition, bool parkedAutomatically);

struct LevelGain {
  int levelsGained = 0;
  int level = 0;  // after the payout
  int xp = 0;     // within the new level
};

// Experience `gained` (its whole part counts) on top of `xp` at `level`, whose threshold is
// `threshold`: every level gained in one payout costs the threshold of the level held before it.
LevelGain gainExperience(int level, int xp, int threshold, float gained);

// A sky-time span (ticks of 100 ns) as "2d 3h 15m"; a negative span reads as none.
std::string elapsedText(std::int64_t ticks);

}  // namespace lh::jobs
