#pragma once
// What opening the menu asks of the pages built on the menus: the job board brings its offers
// and the held job up to date (JobList.SetCurrentJobMenu), the garage shows the driven truck
// (TruckList.SetNavTruck with CurrentTruck) and, when its page is the one open, its list
// (TruckList.SetList). The job board and the garage set these when they start; until the board
// does, the menu map shows the held job's route itself.
#include "platform/core/Link.h"

#include <string>

namespace lh::menus {

struct OnSettingsEnableLinks {
  lh::Link<void()> setCurrentJobMenu{"OnSettingsEnableLinks.setCurrentJobMenu"};
  lh::Link<void(const std::string& truck)> setNavTruck{"OnSettingsEnableLinks.setNavTruck"};
  lh::Link<void()> setGarageList{"OnSettingsEnableLinks.setGarageList"};

  // The links of the running game.
  static OnSettingsEnableLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::menus
