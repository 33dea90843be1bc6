/*
 * Turns a delivery into money and experience, and experience into levels, by plain arithmetic that
 * reads and changes no game state.
 */
#include "jobs/Payout.h"

#include <algorithm>
#include <cmath>

namespace lh::jobs {

Payout computePayout(float reward, float cargoCondition, bool parkedAutomatically) {
  Payout payout;
  payout.reward = reward;
  if (cargoCondition < 1) {
    // A reward of 1000 at condition 0.5 gives -200 * 0.5 = -100; the clamp holds the loss at a
    // fifth for a negative condition.
    payout.damage = (reward / -5) * (1 - std::max(cargoCondition, 0.0f));
    payout.damageXp = payout.damage / 3;
  }
  payout.parkBonus = parkedAutomatically ? 0.0f : 100.0f;
  payout.money = payout.parkBonus + reward + payout.damage;
  payout.experience = payout.parkBonus + reward / 6 + payout.damageXp;
  return payout;
}

LevelGain gainExperience(int level, int xp, int threshold, float gained) {
  const int total = xp + static_cast<int>(std::trunc(gained));
  LevelGain gain{0, level, total};
  if (threshold <= 0) return gain;  // a broken curve must not divide by zero
  const int levels = total / threshold;
  if (levels >= 1) {
    // With xp 80, threshold 100 and 250 gained the total is 330: three levels up and 30 left over.
    gain.levelsGained = levels;
    gain.level = level + levels;
    gain.xp = total % threshold;
  }
  return gain;
}

std::string elapsedText(std::int64_t ticks) {
  constexpr std::int64_t kTicksPerMinute = 600'000'000;
  const std::int64_t minutes = std::max<std::int64_t>(ticks, 0) / kTicksPerMinute;
  return std::to_string(minutes / (24 * 60)) + "d " + std::to_string(minutes / 60 % 24) + "h " +
         std::to_string(minutes % 60) + "m";
}

}  // namespace lh::jobs
