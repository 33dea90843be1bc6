#pragma once
// What the damage asks of the games service, which arrives with its own code: each link is set
// by the part that provides it; an unset link warns once and reports nothing, so the accidents
// are still counted and saved and the reports repeat once the service is there.
#include <functional>
#include <string>

#include "platform/core/Link.h"

namespace lh::truck {

struct DamageLinks {
  // Reports an achievement's progress (100: unlocked); `done` hears whether it succeeded.
  lh::Link<void(const std::string& id, float progress, std::function<void(bool)> done)>
      reportAchievement{"DamageLinks.reportAchievement"};
  // Whether the player is signed in to the games service.
  lh::Link<bool()> isSignedIn{"DamageLinks.isSignedIn"};

  // The links of the running game.
  static DamageLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::truck
