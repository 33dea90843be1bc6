#pragma once
// What the menu root asks, as it opens, of the pages built on the menus: the job board sets the
// link when the game registers it.
#include "platform/core/Link.h"

namespace lh::menus {

struct OnSettingsEnableLinks {
  // Brings the navigation page's current job (or its absence) and map up to date.
  lh::Link<void()> setCurrentJobMenu{"OnSettingsEnableLinks.setCurrentJobMenu"};

  static OnSettingsEnableLinks& current();
  static void reset();
};

}  // namespace lh::menus
