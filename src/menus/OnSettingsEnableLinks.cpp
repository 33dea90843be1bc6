/*
 * Holds one shared set of links, built on first use; reset assigns over it in place, so references
 * from current stay valid.
 */
#include "menus/OnSettingsEnableLinks.h"

namespace lh::menus {

OnSettingsEnableLinks& OnSettingsEnableLinks::current() {
  static OnSettingsEnableLinks links;
  return links;
}

void OnSettingsEnableLinks::reset() { current() = OnSettingsEnableLinks{}; }

}  // namespace lh::menus
