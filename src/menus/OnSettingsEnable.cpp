#include "menus/OnSettingsEnable.h"

#include "menus/MenuEnable.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Selectable.h"
#include "state/Prefs.h"

namespace lh::menus {

namespace {

constexpr const char* kMapRoutes = "Assets/MenuNavigation/Navs";
constexpr const char* kMapPins = "Assets/MenuNavigation/Canvas/Pins";

void hideAllChildren(lh::GameObject* parent, const char* child = nullptr) {
  if (!parent) return;
  for (const auto& object : parent->children()) {
    lh::GameObject* target = child ? object->find(child) : object.get();
    if (target) target->setActive(false);
  }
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

void showHeldRouteOnMap() {
  lh::GameObject* routes = lh::find(kMapRoutes);
  lh::GameObject* pins = lh::find(kMapPins);
  hideAllChildren(routes);
  hideAllChildren(pins, "To");
  if (state::Prefs::Job::JobID() == 0 || !routes) return;
  const std::string from = state::Prefs::Job::From(), to = state::Prefs::Job::To();
  // The map keeps one line per pair of cities, named in city order.
  lh::GameObject* route = routes->find(from + to);
  if (!route) route = routes->find(to + from);
  if (route) route->setActive(true);
  if (lh::GameObject* flag = pins ? pins->find(to + "/To") : nullptr) flag->setActive(true);
}

void OnSettingsEnable::awake() {
  lh::GameObject* close = gameObject().find("Header/Close");
  if (auto* button = close ? close->getComponent<lh::Button>() : nullptr) {
    button->onClick.removeAllListeners();
    button->onClick.addListener(*this, [] { closeMenu(); });
  }
}

void OnSettingsEnable::onEnable() {
  pause_ = lh::find("UI/Pause");
  if (auto* pause = pause_ ? pause_->getComponent<MenuEnable>() : nullptr) pause->Enabled();
  showHeldRouteOnMap();
  lh::Time::timeScale(0.0f);
  lh::Time::fixedDeltaTime(0.0f);
  if (lh::GameObject* transition = lh::find("UI/Transition")) transition->setActive(false);
  lh::resources::releaseUnused();
}

void OnSettingsEnable::onDisable() {
  if (auto* pause = pause_ ? pause_->getComponent<MenuEnable>() : nullptr) pause->Disabled();
}

}  // namespace lh::menus
