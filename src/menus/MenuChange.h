#pragma once
// The in-game menu's header: marks the chosen tab and shows its panel. Each tab is a button
// whose own image is its background (white, shown only when chosen) and whose child "Image"
// is its icon (the chosen-state icon while chosen). The panels are the header's siblings named
// "Navigation", "Settings", "Controls" and "Garage"; a tab's click shows the panel of its name.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiTypes.h"

#include <string>

namespace lh::menus {

class MenuChange : public lh::Component {
 public:
  // The four tab objects.
  lh::Ref<lh::GameObject> settings, nav, controls, garage;
  // Icons for the chosen state (scene content).
  lh::Sprite settingsSelected, navSelected, controlsSelected, garageSelected;
  // Normal icons, read from each tab's "Image" on creation.
  lh::Sprite settingsSprite, navSprite, controlsSprite, garageSprite;

  // "Navigation", "Settings", "Controls" or "Garage" becomes the marked tab; other names do
  // nothing.
  void OnMenuChanged(const std::string& Button);
  // Marks the tab and shows its panel alone (what a tab's click does).
  void ShowTab(const std::string& Button);

  void awake() override;

 private:
  struct Tab {
    lh::GameObject* object;
    const lh::Sprite* selected;
    lh::Sprite* normal;
    const char* name;
  };
  Tab tab(int index);
  void bindTabButtons();
};

// The four tab and panel names, in the header's order.
inline constexpr const char* kMenuTabs[] = {"Navigation", "Settings", "Controls", "Garage"};

}  // namespace lh::menus
