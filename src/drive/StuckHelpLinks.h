#pragma once
// What the stuck-truck offer asks of a part built above the drive: the road-assistance rescue.
// Until the part that owns "UI/RescueMenu" sets the link, the offer shows only the reset to the
// road, so no button is shown that does nothing.
#include "platform/core/Link.h"

namespace lh::drive {

struct StuckHelpLinks {
  // Opens the road-assistance rescue ("UI/RescueMenu") for a truck that cannot move.
  lh::Link<void()> openRescue{"StuckHelpLinks.openRescue"};

  // The links of the running game.
  static StuckHelpLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::drive
