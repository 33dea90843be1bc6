/*
 * Keeps the four tabs in one index order, shared by kMenuTabs and tab(), so a loop over 0 to 3
 * pairs the right object, icons and panel name. Waking stores the normal icons, wires the clicks
 * and marks "Navigation". A click runs ShowTab, which marks the tab through OnMenuChanged and then
 * switches the panels.
 */
#include "menus/MenuChange.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace lh::menus {

namespace {

lh::UiImage* imageOf(lh::GameObject* object) {
  return object ? object->getComponent<lh::UiImage>() : nullptr;
}

lh::UiImage* iconOf(lh::GameObject* tab) { return tab ? imageOf(tab->find("Image")) : nullptr; }

int tabIndex(const std::string& name) {
  for (int i = 0; i < 4; ++i) {
    if (name == kMenuTabs[i]) return i;
  }
  return -1;
}

}  // namespace

// The sprite pointers lead into this object's own fields, so writing through `normal` in awake
// fills the stored icon.
MenuChange::Tab MenuChange::tab(int index) {
  switch (index) {
    case 0:
      return {nav.get(), &navSelected, &navSprite, kMenuTabs[0]};
    case 1:
      return {settings.get(), &settingsSelected, &settingsSprite, kMenuTabs[1]};
    case 2:
      return {controls.get(), &controlsSelected, &controlsSprite, kMenuTabs[2]};
    default:
      return {garage.get(), &garageSelected, &garageSprite, kMenuTabs[3]};
  }
}

void MenuChange::awake() {
  for (int i = 0; i < 4; ++i) {
    // Must come before the first marking, which overwrites icon->sprite; read later, the chosen
    // tab's selected icon would be kept as its normal one.
    if (lh::UiImage* icon = iconOf(tab(i).object)) *tab(i).normal = icon->sprite;
  }
  bindTabButtons();
  OnMenuChanged("Navigation");
}

void MenuChange::bindTabButtons() {
  for (int i = 0; i < 4; ++i) {
    lh::GameObject* object = tab(i).object;
    auto* button = object ? object->getComponent<lh::Button>() : nullptr;
    if (!button) continue;
    button->onClick.removeAllListeners();
    button->onClick.addListener(*this, [this, name = std::string(tab(i).name)] { ShowTab(name); });
  }
}

void MenuChange::OnMenuChanged(const std::string& Button) {
  const int chosen = tabIndex(Button);
  if (chosen < 0) return;
  for (int i = 0; i < 4; ++i) {
    const Tab t = tab(i);
    if (lh::UiImage* background = imageOf(t.object))
      background->color = {1.0f, 1.0f, 1.0f, i == chosen ? 1.0f : 0.0f};
    if (lh::UiImage* icon = iconOf(t.object)) icon->sprite = i == chosen ? *t.selected : *t.normal;
  }
}

void MenuChange::ShowTab(const std::string& Button) {
  lh::GameObject* menu = gameObject().parent();
  // The name is checked before anything changes: an unknown one would match no panel and hide all
  // four.
  if (tabIndex(Button) < 0 || !menu) return;
  OnMenuChanged(Button);
  for (const char* name : kMenuTabs) {
    if (lh::GameObject* panel = menu->find(name)) panel->setActive(Button == name);
  }
}

}  // namespace lh::menus
