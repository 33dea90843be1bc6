#pragma once
// The in-game menu root "UI/SettingsPanel": opening it (the root is shown) pauses the game
// through the pause button's MenuEnable and stops time; closing it (hidden) ends the pause,
// which eases time back in. The close button "Header/Close" hides the root.
//
// First version: the settings, controls and garage panels have no controls yet, so bringing
// them up to date on opening arrives with them. The opening brings the job board's current-job
// page up to date (through OnSettingsEnableLinks) and fills its profile header.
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

}  // namespace lh::menus
