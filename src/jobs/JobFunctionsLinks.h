#pragma once
// What the job-done panel asks of parts that arrive with their own code: the rewarded-video
// manager on "Assets/Ads/RewardedVideo" (the doubled reward) and the statistics and
// games-service reports after a payout. The panel's double button stays hidden while no video
// can be shown, and a payout without the reports is reported by nobody, silently.
#include "platform/core/Link.h"

#include <string>

namespace lh::jobs {

struct JobFunctionsLinks {
  // Shows a rewarded video whose reward is of this kind ("Double" calls DoubleReward).
  lh::Link<void(const std::string& rewardType)> showRewardedVideo{
      "JobFunctionsLinks.showRewardedVideo"};
  // Reports the delivery's scores and achievements (SocialKora).
  lh::Link<void()> socialKora{"JobFunctionsLinks.socialKora"};

  // The links of the running game.
  static JobFunctionsLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::jobs
