#pragma once
// What road assistance asks of the rewarded videos, which arrive with their own code: the
// manager sets the link when it starts. Until then the dialog offers no video, so it never
// shows a button that does nothing.
#include <string>

#include "platform/core/Link.h"

namespace lh::jobs {

struct RescueTruckLinks {
  // Shows a rewarded video of this kind ("Rescue"); its reward calls Rescue(true) on
  // "UI/RescueMenu".
  lh::Link<void(const std::string& rewardType)> showRewardedVideo{
      "RescueTruckLinks.showRewardedVideo"};

  // The links of the running game.
  static RescueTruckLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::jobs
