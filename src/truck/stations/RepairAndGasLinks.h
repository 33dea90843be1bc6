#pragma once
// What the service stations ask of the rewarded videos, which arrive with their own code: the
// manager sets the link when it starts. Until then the stations offer no video, so the dialog
// never shows a button that does nothing.
#include <string>

#include "platform/core/Link.h"

namespace lh::truck {

struct RepairAndGasLinks {
  // Shows a rewarded video whose reward is of this kind ("Repair" or "Gas"); the reward calls
  // Repair(true) or Gas(true) on a station of the scene.
  lh::Link<void(const std::string& rewardType)> showRewardedVideo{
      "RepairAndGasLinks.showRewardedVideo"};

  // The links of the running game.
  static RepairAndGasLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::truck
