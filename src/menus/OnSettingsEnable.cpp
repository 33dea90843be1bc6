/*
 * Runs the in-game menu by showing and hiding its root object. openMenu and closeMenu only switch
 * the root's active state; the pause work follows from onEnable and onDisable, so hiding the root
 * in another way ends the pause too. pause_ carries the pause button from opening to closing, so
 * both calls reach the same MenuEnable.
 */
#include "menus/OnSettingsEnable.h"

#include "menus/MenuEnable.h"
#include "menus/OnSettingsEnableLinks.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"

namespace lh::menus {

namespace {

void setTextAt(const lh::GameObject& root, const char* path, const std::string& text) {
  lh::GameObject* object = root.find(path);
  if (auto* label = object ? object->getComponent<lh::Text>() : nullptr) label->text = text;
}

// The player's balance, level and experience on the navigation page's profile header.
void showProfile(const lh::GameObject* nav) {
  if (!nav) return;
  setTextAt(*nav, "Panel/Profile/Panel/Balance", state::KoraTools::MoneyStr(state::Prefs::Money()));
  setTextAt(*nav, "Panel/Profile/Panel/Experience", std::to_string(state::Prefs::Level()));
  setTextAt(*nav, "Panel/Header/Name", state::Prefs::Player());
  // The ring shows the share of the level gained: 150 experience of 600 needed fills 0.25. Both
  // sides are cast to float so the fraction survives the division.
  lh::GameObject* ring = nav->find("Panel/Profile/Panel/Logo/Ring");
  if (auto* fill = ring ? ring->getComponent<lh::UiImage>() : nullptr)
    fill->fillAmount = float(state::Prefs::Xp()) / float(state::Prefs::XpToLevelUp());
}

}  // namespace

bool menuOpen() {
  const lh::GameObject* menu = lh::find(kMenuRoot);
  return menu && menu->activeInHierarchy();
}

void openMenu() {
  if (lh::GameObject* menu = lh::find(kMenuRoot)) menu->setActive(true);
}

void closeMenu() {
  if (lh::GameObject* menu = lh::find(kMenuRoot)) menu->setActive(false);
}

void OnSettingsEnable::awake() {
  lh::GameObject* close = gameObject().find("Header/Close");
  if (auto* button = close ? close->getComponent<lh::Button>() : nullptr) {
    // Old listeners go first, so this button does nothing but close the menu.
    button->onClick.removeAllListeners();
    button->onClick.addListener(*this, [] { closeMenu(); });
  }
}

void OnSettingsEnable::onEnable() {
  pause_ = lh::find("UI/Pause");
  if (auto* pause = pause_ ? pause_->getComponent<MenuEnable>() : nullptr) pause->Enabled();
  OnSettingsEnableLinks::current().setCurrentJobMenu();
  // Disabled later lifts this zero to a small scale; the fade back waits in game seconds, which
  // wouldn't pass at 0.
  lh::Time::timeScale(0.0f);
  lh::Time::fixedDeltaTime(0.0f);
  showProfile(gameObject().find("Navigation"));
  if (lh::GameObject* transition = lh::find("UI/Transition")) transition->setActive(false);
  lh::resources::releaseUnused();
}

void OnSettingsEnable::onDisable() {
  // When the pause button is itself inactive, as its scene closes, Disabled returns early and
  // MenuEnable::onDestroy puts time back.
  if (auto* pause = pause_ ? pause_->getComponent<MenuEnable>() : nullptr) pause->Disabled();
}

}  // namespace lh::menus
