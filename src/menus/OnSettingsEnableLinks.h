#pragma once
// What opening the menu asks of the pages built on the menus: the job board brings its offers
// and the held job up to date (JobList.SetCurrentJobMenu); it sets the link when the game
// registers it. The garage page brings itself up to date (GarageMenuOpening, GaragePanel).
#include "platform/core/Link.h"

namespace lh::menus {

struct OnSettingsEnableLinks {
  lh::Link<void()> setCurrentJobMenu{"OnSettingsEnableLinks.setCurrentJobMenu"};

  // The links of the running game.
  static OnSettingsEnableLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::menus
