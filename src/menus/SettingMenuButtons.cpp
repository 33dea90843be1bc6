/*
 * Turns a change of one settings control into its effect on the running drive. awake binds the
 * control's event to OnClicked, which looks Button up in a fixed table of functions and hands the
 * entry the slider's value. The shadow, grass, gear, sensitivity and sound effects write their
 * preference before touching the scene, so the choice is kept even where the object is absent; the
 * camera view is saved only after the switch. A new setting needs an entry in that table, or its
 * control only logs a warning.
 */
#include "menus/SettingMenuButtons.h"

#include "drive/DrivingScene.h"
#include "drive/Init.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/services/ConsentService.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/MobileButtons.h"
#include "truck/controls/SteeringWheel.h"

#include <cstdint>
#include <map>

namespace lh::menus {

namespace {

using drive::componentAt;

constexpr const char* kSteeringWheel = "UI/Controls/SteeeringWheel/Steering Wheel";
// 3,600 seconds of 10,000,000 ticks each, so one tick is 100 nanoseconds.
constexpr std::int64_t kTicksPerHour = 36'000'000'000;

// What a control does: `value` is a slider's value (0 for toggles and buttons).
using Effect = void (*)(float value);

void resolution(float divisor) {
  if (drive::Init* init = drive::Init::current()) init->SetResolution(divisor);
}

void shadows(bool on) {
  state::Prefs::Shadows(on ? "On" : "Off");
  if (auto* sun = componentAt<lh::Light>("Assets/Sky Dome/Light"))
    sun->shadows = on ? lh::ShadowMode::Hard : lh::ShadowMode::Off;
}

// Every map region's grass, never its ground: the cities and the load zones carry none.
void grass(bool on) {
  state::Prefs::Grass(on ? "On" : "Off");
  lh::GameObject* map = lh::find("Map");
  if (!map) return;
  for (const auto& region : map->children()) {
    if (region->name() == "Cities" || region->name() == "LoadMap") continue;
    drive::setShownAt(region.get(), "Grass", on);
  }
}

void postEffects() {
  if (drive::Init* init = drive::Init::current()) init->_setPostEffects();
}

void gear(bool automatic) {
  state::Prefs::Gear(automatic ? "Auto" : "Manual");
  drive::Init* init = drive::Init::current();
  // With no current Init or no vehicle the gearbox itself is left alone, but the preference and
  // the two gear panels still change.
  if (lh::VehicleController* controller = init ? init->vehicle() : nullptr)
    controller->automaticGear = automatic;
  drive::setShown("UI/Controls/Gear", automatic);
  drive::setShown("UI/Controls/ManualGear", !automatic);
}

void controller(int scheme) {
  if (auto* controls = componentAt<truck::MobileButtons>("UI/Controls"))
    controls->ChangeController(scheme);
}

void sensitivity(float value) {
  state::Prefs::Sensitivity(value);
  if (auto* controls = componentAt<truck::MobileButtons>("UI/Controls"))
    controls->sensitivity = value;
  // SetChanges runs last, once both the preference and the controls' own copy hold the new value.
  if (auto* wheel = componentAt<truck::SteeringWheel>(kSteeringWheel)) wheel->SetChanges();
}

void sound(float value) {
  state::Prefs::Audio(value);
  drive::setMasterVolume(value);
}

// The clock moves on by an hour; the sky and the lighting follow at once, as the menu has
// stopped the lighting's once-a-second routine.
void advanceClock() {
  auto* sky = componentAt<lh::SkyCycle>("Assets/Sky Dome");
  if (!sky) return;
  // The hour is added to the whole tick count without wrapping at midnight, so 23:30 moves on to
  // 00:30 of the next day.
  sky->ticks(sky->ticks() + kTicksPerHour);
  sky->recompute();
  if (drive::Init* init = drive::Init::current()) init->UpdateReflectionIntensity();
}

void camera(int view) {
  lh::GameObject* main = lh::Engine::instance().scene().findWithTag("MainCamera");
  auto* cameras = main ? main->getComponent<lh::VehicleCamera>() : nullptr;
  // A view the camera rig does not have is refused before anything is saved: with two views,
  // camera(2) stops here because 2 >= 2, and the stored view stays as it was.
  if (!cameras || view >= cameras->viewCount()) return;
  cameras->switchToView(view);
  // The index is read back from the camera instead of taken from the request, so the saved view
  // and the cab's label agree with what the camera reports.
  state::Prefs::Camera(cameras->viewIndex());
  if (auto* cab = componentAt<truck::DashboardButtons>("UI/DashBoard"))
    cab->setCameraLabel(cameras->viewIndex(), cameras->viewCount());
}

// The player's answer to sponsor clips, kept by the consent service.
void clips(bool allowed) {
  // Only the local consent service takes an answer here; with any other service the cast gives
  // null and the control does nothing.
  if (auto* local = dynamic_cast<lh::LocalConsentService*>(&lh::ConsentService::current()))
    local->answer(allowed);
}

// Keys are the exact Button strings, case included. The table is built on the first call and
// shared by every control afterwards. Its lambdas capture nothing, which is what lets them convert
// to the plain function pointer Effect. Two-way settings need an entry for each side, such as
// ShadowOn and ShadowOff, because a toggle going off is ignored.
const std::map<std::string, Effect>& effects() {
  static const std::map<std::string, Effect> table = {
      {"QualityHigh", [](float) { SettingMenuButtons::SetQuality("QualityHigh"); }},
      {"QualityMedium", [](float) { SettingMenuButtons::SetQuality("QualityMedium"); }},
      {"QualityLow", [](float) { SettingMenuButtons::SetQuality("QualityLow"); }},
      {"Res100", [](float) { resolution(1.0f); }},
      {"Res75", [](float) { resolution(1.5f); }},
      {"Res50", [](float) { resolution(2.0f); }},
      {"ShadowOn", [](float) { shadows(true); }},
      {"ShadowOff", [](float) { shadows(false); }},
      {"GrassOn", [](float) { grass(true); }},
      {"GrassOff", [](float) { grass(false); }},
      {"ColorOn", [](float) { state::Prefs::ColorGrading(true), postEffects(); }},
      {"ColorOff", [](float) { state::Prefs::ColorGrading(false), postEffects(); }},
      {"BloomOn", [](float) { state::Prefs::Bloom(true), postEffects(); }},
      {"BloomOff", [](float) { state::Prefs::Bloom(false), postEffects(); }},
      {"GearAutomatic", [](float) { gear(true); }},
      {"GearManual", [](float) { gear(false); }},
      {"ControllerButton", [](float) { controller(0); }},
      {"ControllerTilt", [](float) { controller(1); }},
      {"ControllerSteer", [](float) { controller(2); }},
      {"Sensitivity", sensitivity},
      {"Sound", sound},
      {"Time", [](float) { advanceClock(); }},
      {"CameraCab", [](float) { camera(0); }},
      {"CameraOrbit", [](float) { camera(1); }},
      {"CameraLookAt", [](float) { camera(2); }},
      {"ClipsOn", [](float) { clips(true); }},
      {"ClipsOff", [](float) { clips(false); }},
  };
  return table;
}

}  // namespace

// Only the first kind found is bound, in the order toggle, slider, button, so a single change
// never runs the setting twice on an object that carries more than one of them.
void SettingMenuButtons::awake() {
  if (auto* toggle = gameObject().getComponent<lh::Toggle>()) {
    toggle->onValueChanged.addListener(*this, [this](bool) { OnClicked(); });
  } else if (auto* slider = gameObject().getComponent<lh::Slider>()) {
    slider->onValueChanged.addListener(*this, [this](float) { OnClicked(); });
  } else if (auto* button = gameObject().getComponent<lh::Button>()) {
    button->onClick.addListener(*this, [this] { OnClicked(); });
  }
}

void SettingMenuButtons::OnClicked() {
  if (!triggerChange) return;
  // A group's partner toggles hear "off" when this one turns on: only the one turned on acts.
  if (auto* toggle = gameObject().getComponent<lh::Toggle>(); toggle && !toggle->isOn) return;
  const auto effect = effects().find(Button);
  if (effect == effects().end()) {
    lh::log::warning("settings control '" + gameObject().name() + "' stands for no setting ('" +
                     Button + "')");
    return;
  }
  const auto* slider = gameObject().getComponent<lh::Slider>();
  // The slider's value goes through as it stands, without scaling or clamping here, so its range
  // has to suit the setting it drives.
  effect->second(slider ? slider->value : 0.0f);
}

}  // namespace lh::menus
