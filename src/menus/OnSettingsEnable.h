#pragma once
// The in-game menu root "UI/SettingsPanel": opening it (the root is shown) pauses the game
// through the pause button's MenuEnable and stops time; closing it (hidden) ends the pause,
// which eases time back in. The close button "Header/Close" hides the root.
//
// First version: the settings, controls and garage panels have no controls yet, so bringing
// them up to date on opening arrives with them. Until the job board exists the opening shows
// the held job's route on the map.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh::menus {

class OnSettingsEnable : public lh::Component {
 public:
  lh::Ref<lh::GameObject> settings, nav, controls, garage;  // the four panels
  lh::Ref<lh::GameObject> pause_;                           // "UI/Pause", found on opening
  bool isProfileImgSet = false;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
};

// The menu root's path and its opening and closing as the pause button and keys do it.
inline constexpr const char* kMenuRoot = "UI/SettingsPanel";
bool menuOpen();
void openMenu();
void closeMenu();

// Shows on the menu map the route of the held job (and its destination flag) and hides every
// other route; without a job no route shows.
void showHeldRouteOnMap();

}  // namespace lh::menus
