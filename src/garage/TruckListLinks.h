#pragma once
// What the garage asks of parts above it after a purchase or a change of truck: the weather
// finds the new truck's wipers, and the games service hears that the player owns every truck or
// every trailer. Each link is set by the part that provides it; unset, the call does nothing
// and says so once in the log.
#include "platform/core/Link.h"

#include <functional>
#include <string>

namespace lh::garage {

struct TruckListLinks {
  // SetWipers of the weather on "Assets/Weather", after the driven truck changed.
  lh::Link<void()> setWipers{"TruckListLinks.setWipers"};
  // Reports progress 100 of an ownership achievement ("AllTrucks" or "AllTrailers") when the
  // games-service user is signed in, and answers whether the service took it; a signed-out
  // player, or a failed report, answers false.
  lh::Link<void(const std::string& achievement, std::function<void(bool reported)> answered)>
      reportOwnership{"TruckListLinks.reportOwnership"};

  // The links of the running game.
  static TruckListLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::garage
