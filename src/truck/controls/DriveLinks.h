#pragma once
// What the controls and the dashboard ask of parts of the drive that live elsewhere: the
// driving-scene controller (which itself reads the controls, so it cannot be linked from here),
// the road-assistance menu, the weather, and the cruise-control and hitching buttons that
// arrive with their own code. Each link is set by the part that provides it; an unset link
// leaves that action undone, so a scene without the part still drives.
#include <functional>
#include <string>

namespace lh::truck {

class DashboardButtons;

struct DriveLinks {
  // The driving scene's engine-start sequence (Init::StartEngine on the main camera).
  std::function<void()> startEngine;
  // Saves the drive (Init::SaveGame on the main camera).
  std::function<void()> saveGame;
  // The free rescue of the road-assistance menu "UI/RescueMenu" (Rescue with isRewarded true).
  std::function<void()> freeRescue;
  // Wiper stage 0 off, 1 slow, 2 fast (wiperSpeed of the weather on "Assets/Weather").
  std::function<void(int)> wiperSpeed;
  // Buttons whose logic belongs to cruise control, road assistance and hitching: "CC",
  // "Wreck", "FuelRunOut", "ConnectTrailer".
  std::function<void(DashboardButtons&, const std::string&)> otherAction;
  // Disengages cruise control (warn: flash the button red even when it was off).
  std::function<void(DashboardButtons&, bool)> cancelCruiseControl;

  // The links of the running game.
  static DriveLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::truck
