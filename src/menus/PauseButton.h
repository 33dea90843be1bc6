#pragma once
// The pause button "UI/Pause": its click opens the in-game menu, or closes it when open. Escape
// and P on a keyboard and the phone's back key do the same, so the menu is one key away on
// every device.
#include "platform/core/Component.h"

namespace lh::menus {

class PauseButton : public lh::Component {
 public:
  void awake() override;
  void update() override;

  // SDL's names of the keys that open and close the menu (the last is Android's back key).
  static constexpr const char* kKeys[] = {"Escape", "P", "AC Back"};
};

}  // namespace lh::menus
