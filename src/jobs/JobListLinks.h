#pragma once
// What the job board asks of the rewarded videos, which build on it: the video manager sets the
// link when it starts. Unset, the board hides its video button.
#include "platform/core/Link.h"

#include <string>

namespace lh::jobs {

struct JobListLinks {
  // Shows a rewarded video of `kind` ("GetJob"); its reward calls GetJobFromAd(false).
  lh::Link<void(const std::string& kind)> showRewardedVideo{"JobListLinks.showRewardedVideo"};

  static JobListLinks& current();
  static void reset();
};

}  // namespace lh::jobs
