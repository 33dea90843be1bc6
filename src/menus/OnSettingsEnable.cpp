#include "menus/OnSettingsEnable.h"

#include "menus/MenuEnable.h"
#include "menus/OnSettingsEnableLinks.h"
#include "menus/SettingMenuButtons.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/ConsentService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"

namespace lh::menus {

namespace {

template <class T>
T* componentUnder(lh::GameObject* root, const std::string& path) {
  lh::GameObject* object = root ? root->find(path) : nullptr;
  return object ? object->getComponent<T>() : nullptr;
}

// Switches on the toggle at `row` + "/" + `choice` of a page and off the others of its row. The
// row's group cannot do it while the page is hidden: hidden toggles are out of their group.
void switchOn(lh::GameObject* page, const std::string& row, const std::string& choice) {
  lh::GameObject* choices = page ? page->find(row) : nullptr;
  auto* chosen = componentUnder<lh::Toggle>(choices, choice);
  if (!chosen) return;
  for (const auto& other : choices->children()) {
    auto* toggle = other->getComponent<lh::Toggle>();
    if (toggle && toggle != chosen) toggle->setIsOnWithoutNotify(false);
  }
  chosen->setIsOn(true);
}

void setSlider(lh::GameObject* page, const std::string& path, float value) {
  if (auto* slider = componentUnder<lh::Slider>(page, path)) slider->setValue(value);
}

const char* onOff(bool on) { return on ? "On" : "Off"; }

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
    button->onClick.removeAllListeners();
    button->onClick.addListener(*this, [] { closeMenu(); });
  }
}

void OnSettingsEnable::SetTrigger(bool trigger, lh::GameObject* item) {
  if (!item) return;
  for (const auto& child : item->children()) {
    for (const auto& grandchild : child->children()) {
      if (auto* control = grandchild->getComponent<SettingMenuButtons>())
        control->triggerChange = trigger;
    }
  }
}

void OnSettingsEnable::onEnable() {
  for (lh::GameObject* page : {settings.get(), nav.get(), controls.get(), garage.get()})
    SetTrigger(false, page);
  pause_ = lh::find("UI/Pause");
  if (auto* pause = pause_ ? pause_->getComponent<MenuEnable>() : nullptr) pause->Enabled();
  syncControls();
  syncSettings();
  OnSettingsEnableLinks::current().setCurrentJobMenu();
  lh::Time::timeScale(0.0f);
  lh::Time::fixedDeltaTime(0.0f);
  syncProfile();
  for (lh::GameObject* page : {settings.get(), nav.get(), controls.get(), garage.get()})
    SetTrigger(true, page);
  if (lh::GameObject* transition = lh::find("UI/Transition")) transition->setActive(false);
  lh::resources::releaseUnused();
}

// A saved value other than the listed ones switches on the last toggle of its row.
void OnSettingsEnable::syncControls() {
  lh::GameObject* page = controls.get();
  const int scheme = state::Prefs::Controller();
  switchOn(page, "Controllers", scheme == 0 ? "Button" : scheme == 1 ? "Tilt" : "Steering");
  switchOn(page, "Gear", state::Prefs::Gear() == "Auto" ? "Auto" : "Manual");
  setSlider(page, "Sensitivity/Slider", state::Prefs::Sensitivity());
  const int view = state::Prefs::Camera();
  switchOn(page, "Camera", view == 0 ? "Cab" : view == 1 ? "Orbit" : "LookAt");
}

void OnSettingsEnable::syncSettings() {
  lh::GameObject* page = settings.get();
  const float divisor = state::Prefs::ResolutionInUse();
  switchOn(page, "Resolution", divisor == 1.0f ? "100" : divisor == 1.5f ? "75" : "50");
  const std::string quality = state::Prefs::Quality();
  switchOn(page, "Graphics", quality == "High" ? "High" : quality == "Medium" ? "Medium" : "Low");
  switchOn(page, "Shadows", state::Prefs::Shadows() == "On" ? "On" : "Off");
  setSlider(page, "Sound/Slider", state::Prefs::Audio());
  switchOn(page, "Grass", state::Prefs::Grass() == "On" ? "On" : "Off");
  switchOn(page, "ImageEffects", onOff(state::Prefs::ColorGrading()));
  switchOn(page, "Bloom", onOff(state::Prefs::Bloom()));
  const auto* consent =
      dynamic_cast<const lh::LocalConsentService*>(&lh::ConsentService::current());
  if (consent && consent->status() != lh::LocalConsentService::Status::Unknown)
    switchOn(page, "Clips", onOff(consent->status() == lh::LocalConsentService::Status::Granted));
}

void OnSettingsEnable::syncProfile() {
  lh::GameObject* page = nav.get();
  if (auto* balance = componentUnder<lh::Text>(page, "Panel/Profile/Panel/Balance"))
    balance->text = state::KoraTools::MoneyStr(state::Prefs::Money());
  if (auto* level = componentUnder<lh::Text>(page, "Panel/Profile/Panel/Experience"))
    level->text = std::to_string(state::Prefs::Level());
  if (auto* name = componentUnder<lh::Text>(page, "Panel/Header/Name"))
    name->text = state::Prefs::Player();
  if (auto* ring = componentUnder<lh::UiImage>(page, "Panel/Profile/Panel/Logo/Ring")) {
    const int needed = state::Prefs::XpToLevelUp();
    ring->fillAmount = needed > 0 ? float(state::Prefs::Xp()) / float(needed) : 0.0f;
  }
}

void OnSettingsEnable::onDisable() {
  if (auto* pause = pause_ ? pause_->getComponent<MenuEnable>() : nullptr) pause->Disabled();
}

}  // namespace lh::menus
