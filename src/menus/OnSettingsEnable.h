#pragma once
// The in-game menu root "UI/SettingsPanel": opening it (the root is shown) pauses the game
// through the pause button's MenuEnable, stops time and brings every page up to date: the
// settings and controls pages' toggles and sliders show the saved settings (without applying
// or saving them again), the job board refreshes (OnSettingsEnableLinks) and the
// profile header shows the balance, level, name and experience. Closing it (hidden) ends the
// pause, which eases time back in. The close button "Header/Close" hides the root.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh::menus {

class OnSettingsEnable : public lh::Component {
 public:
  lh::Ref<lh::GameObject> settings, nav, controls, garage;  // the four panels
  lh::Ref<lh::GameObject> pause_;                           // "UI/Pause", found on opening
  bool isProfileImgSet = false;

  // Sets triggerChange of every SettingMenuButtons on a grandchild of `item` (the controls of
  // a page's rows; deeper controls are not affected).
  static void SetTrigger(bool trigger, lh::GameObject* item);

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void syncControls();
  void syncSettings();
  void syncProfile();
};

// The menu root's path and its opening and closing as the pause button and keys do it.
inline constexpr const char* kMenuRoot = "UI/SettingsPanel";
bool menuOpen();
void openMenu();
void closeMenu();

}  // namespace lh::menus
