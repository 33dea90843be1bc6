#pragma once
// What the controls and the dashboard ask of parts of the drive that live elsewhere: the
// driving-scene controller (which itself reads the controls, so it cannot be linked from here),
// the road-assistance menu, the weather, hitching and rewarded videos, which arrive with their
// own code. Each link is set by the part that provides it; an unset link
// leaves that action undone and says so once in the log, so a scene without the part still
// drives and a button wired to nothing is found at once.
#include "platform/core/Link.h"

#include <string>

namespace lh::truck {

class DashboardButtons;

struct ControlsLinks {
  // The driving scene's engine-start sequence (Init::StartEngine on the main camera).
  lh::Link<void()> startEngine{"ControlsLinks.startEngine"};
  // Saves the drive (Init::SaveGame on the main camera).
  lh::Link<void()> saveGame{"ControlsLinks.saveGame"};
  // The free rescue of the road-assistance menu "UI/RescueMenu" (Rescue with isRewarded true).
  lh::Link<void()> freeRescue{"ControlsLinks.freeRescue"};
  // Wiper stage 0 off, 1 slow, 2 fast (wiperSpeed of the weather on "Assets/Weather").
  lh::Link<void(int)> wiperSpeed{"ControlsLinks.wiperSpeed"};
  // Trailer hitching of the "ConnectTrailer" button.
  lh::Link<void(DashboardButtons&)> connectTrailer{"ControlsLinks.connectTrailer"};
  // Shows a rewarded video whose reward is of this kind ("GasService", "RepairService"): the
  // rewarded-video manager on "Assets/Ads/RewardedVideo". Until it is set, no video is offered.
  lh::Link<void(const std::string& rewardType)> showRewardedVideo{
      "ControlsLinks.showRewardedVideo"};

  // The links of the running game.
  static ControlsLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::truck
