#pragma once
// The three accident achievements: how many counted accidents earn each, the saved flag that
// says it was reported with success, and its games-service ids per platform family.
#include "state/PrefsKeys.h"

namespace lh::truck {

struct AccidentAchievement {
  int accidents;
  state::PlainIntKey reported;
  const char* androidId;
  const char* otherId;
};

inline constexpr AccidentAchievement kAccidentAchievements[] = {
    {10, state::PlainKeys::Collisions10Reported, "achievement_careless_driver",
     "longhaul.careless_driver"},
    {50, state::PlainKeys::Collisions50Reported, "achievement_reckless_driver",
     "longhaul.reckless_driver"},
    {100, state::PlainKeys::Collisions100Reported, "achievement_clumsy_driver",
     "longhaul.clumsy_driver"},
};

}  // namespace lh::truck
