#pragma once
// What the driving scene's controller asks of the driving cameras, which are built on it and
// set these when they install their views: the orbit view's distance to the truck ("distance"
// + "_distance", kept by the introduction with a trailer coupled), telling the orbit view of a
// coupled trailer, scaling its touch speeds by the resolution divisor, and the saved view for
// the handed-over camera; and of the settings, which are built on it too, the saved quality
// preset applied at start ("QualityHigh", "QualityMedium" or "QualityLow"). Unset, a call does
// nothing and says so once in the log.
#include "platform/core/Link.h"

#include <string>

namespace lh {
class GameObject;
class VehicleCamera;
}  // namespace lh

namespace lh::drive {

struct InitLinks {
  lh::Link<float()> orbitFollowDistance{"InitLinks.orbitFollowDistance"};
  lh::Link<void(lh::GameObject*)> setTrailer{"InitLinks.setTrailer"};
  lh::Link<void(float res)> scaleOrbitSpeeds{"InitLinks.scaleOrbitSpeeds"};
  lh::Link<void(lh::VehicleCamera&)> restoreSavedView{"InitLinks.restoreSavedView"};
  lh::Link<void(const std::string& preset)> applyQuality{"InitLinks.applyQuality"};

  // The links of the running game.
  static InitLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::drive
