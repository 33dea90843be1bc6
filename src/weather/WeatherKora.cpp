#include "weather/WeatherKora.h"

#include <algorithm>

#include "garage/TruckListLinks.h"
#include "jobs/TunnelEnterExitLinks.h"
#include "menus/SettingMenuButtonsLinks.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SweepAnimator.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/weatherfx/RainEffect.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/ControlsLinks.h"
#include "weather/Ligtning.h"
#include "weather/WiperAnim.h"

namespace lh::weather {

namespace {

constexpr float kSlowWipers = 0.7f;  // animation speed and motor pitch of the slow stage
constexpr float kFastWipers = 1.0f;

void setShown(lh::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

lh::GameObject* childOf(const lh::Ref<lh::GameObject>& parent, const char* path) {
  return parent ? parent->find(path) : nullptr;
}

template <class T>
T* componentAt(lh::GameObject* object) {
  return object ? object->getComponent<T>() : nullptr;
}

}  // namespace

void WeatherKora::awake() {
  findParts();
  rememberDryValues();
  wetRoads(0);
  drawShower();
  // The "Wiper" button reaches the weather through the controls' links; the link holds a weak
  // reference, so a weather that is gone is simply not reached.
  lh::truck::ControlsLinks::current().wiperSpeed = [self = lh::Ref<WeatherKora>(this)](int stage) {
    if (self) self->wiperSpeed = stage;
  };
  // A tunnel keeps the rain out by switching the rain effect off; the shower goes on outside.
  lh::jobs::TunnelEnterExitLinks::current().rainEffectEnabled =
      [self = lh::Ref<WeatherKora>(this)](bool enabled) {
        if (self && self->rainParticle) self->rainParticle->enabled(enabled);
      };
  // The garage's change of truck gives the wipers a new truck to sweep.
  lh::garage::TruckListLinks::current().setWipers = [self = lh::Ref<WeatherKora>(this)] {
    if (self) self->SetWipers();
  };
  // The quality presets give the roads it wets their shaders.
  lh::menus::SettingMenuButtonsLinks::current().roadMaterials = [self =
                                                                     lh::Ref<WeatherKora>(this)] {
    return self ? self->RoadMaterials : std::vector<lh::MaterialHandle>{};
  };
}

// The clock runs while the weather is live; hiding the weather stops it, showing it again goes
// on counting from where it was.
void WeatherKora::onEnable() { startRoutine(Update1(), "Update1"); }

void WeatherKora::start() { SetWipers(); }

void WeatherKora::findParts() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  sky = componentAt<lh::SkyCycle>(scene->find("Assets/Sky Dome"));
  rainParticle = componentAt<lh::RainEffect>(scene->find("Assets/Rain"));
  if (rainParticle) ligtning = componentAt<Ligtning>(rainParticle->gameObject().find("Ligtning"));
}

void WeatherKora::rememberDryValues() {
  if (sky) {
    orjCoverage = sky->cloudCoverage;
    orjAttenuation = sky->cloudAttenuation;
    orjBrightness = sky->atmosphereBrightness;
    orjCloudBrightness = sky->cloudBrightness;
  }
  if (lh::Renderer* r = lh::RenderSystem::currentRenderer()) orjFog = r->settings().fogEnd;
}

void WeatherKora::drawShower() {
  rainMinute = lh::Random::range(rainMinuteMin, rainMinuteMax);
  duration = lh::Random::range(durationMin, durationMax);
  intensity = lh::Random::range(0.6f, 1.0f);
}

void WeatherKora::SetWipers() {
  lh::Scene* scene = gameObject().scene();
  lh::VehicleController* truck = scene ? lh::truck::findPlayerVehicle(*scene) : nullptr;
  wipers = truck ? truck->gameObject().find("Chassis/Head/Interior/Wiper") : nullptr;
  auto* drops = componentAt<lh::MeshRenderer>(childOf(wipers, "Rain"));
  // The shared material: the front glass and the side windows show the same drops.
  rainDrops = drops ? drops->sharedMaterial() : lh::MaterialHandle{};
  anim = componentAt<WiperAnim>(childOf(wipers, "Wiper1"));
  anim1 = componentAt<WiperAnim>(childOf(wipers, "Wiper2"));
  anmtr1 = componentAt<lh::SweepAnimator>(childOf(wipers, "Wiper1"));
  anmtr2 = componentAt<lh::SweepAnimator>(childOf(wipers, "Wiper2"));
  // Another truck's wipers start parked: the clock applies the chosen stage to them afresh, and
  // a shower already on wets their glass at once.
  isWiperSet = isWiperSet1 = false;
  const bool wet = startRain || currentIntensity > 0;
  setShown(childOf(wipers, "Rain"), wet);
  setShown(childOf(wipers, "Rain2"), wet);
  setDrops(currentIntensity);
}

lh::Routine WeatherKora::Update1() {
  while (true) {
    timer += 1;
    minutes = timer / 60;
    if (!startRain && minutes >= rainMinute) {
      beginShower();
    } else if (startRain && !stopRain && minutes >= duration) {
      endShower();
    }
    followWiperButton();
    co_await lh::waitSeconds(shortWait);
  }
}

void WeatherKora::beginShower() {
  startRain = true;
  stopRain = false;
  timer = minutes = 0;
  showRain(true);
}

void WeatherKora::endShower() {
  stopRain = true;
  startRain = false;
  timer = minutes = 0;
  drawShower();
}

void WeatherKora::showRain(bool shown) {
  if (rainParticle) setShown(&rainParticle->gameObject(), shown);
  if (ligtning) setShown(&ligtning->gameObject(), shown);
  if (sky) setShown(sky->gameObject().find("Lightning"), shown);
  setShown(childOf(wipers, "Rain"), shown);
  setShown(childOf(wipers, "Rain2"), shown);
}

void WeatherKora::followWiperButton() {
  if (!isWiperSet && wiperSpeed == 1) {
    isWiperSet = true;
    runWipers(kSlowWipers);
  }
  if (!isWiperSet1 && wiperSpeed == 2) {
    isWiperSet1 = true;
    runWipers(kFastWipers);
  }
  // Either running stage is switched off, also the fast one reached straight from off within
  // one tick: a switched-off button must never leave the wipers running.
  if ((isWiperSet || isWiperSet1) && wiperSpeed == 0) {
    isWiperSet = isWiperSet1 = false;
    stopWipers();
  }
}

void WeatherKora::runWipers(float speed) {
  setShown(childOf(wipers, "Wiper1"), true);
  setShown(childOf(wipers, "Wiper2"), true);
  // A wiper switched off and on again within its last stroke keeps running.
  for (WiperAnim* wiper : {anim.get(), anim1.get()})
    if (wiper) wiper->setOff = false;
  for (lh::SweepAnimator* sweep : {anmtr1.get(), anmtr2.get()})
    if (sweep) sweep->speed = speed;
  if (lh::AudioSource* motor = wiperMotor()) {
    motor->pitch = speed;
    if (!motor->isPlaying()) motor->play();
  }
}

void WeatherKora::stopWipers() {
  for (WiperAnim* wiper : {anim.get(), anim1.get()})
    if (wiper) wiper->off();
  if (lh::AudioSource* motor = wiperMotor()) motor->stop();
}

lh::AudioSource* WeatherKora::wiperMotor() const {
  return gameObject().getComponent<lh::AudioSource>();
}

void WeatherKora::update() {
  const float step = std::clamp(lh::Time::deltaTime() * 0.1f, 0.0f, 1.0f);
  if (startRain && currentIntensity != intensity) {
    currentIntensity += (intensity - currentIntensity) * step;
    SetRain(currentIntensity);
  }
  if (stopRain && currentIntensity != 0) {
    currentIntensity += (0 - currentIntensity) * step;
    SetRain(currentIntensity);
    if (currentIntensity <= 0.05f) {
      currentIntensity = 0;
      SetRain(0);
      stopRain = false;
    }
  }
}

void WeatherKora::SetRain(float value) {
  if (ligtning) ligtning->rainIntensity = value;
  if (rainParticle) rainParticle->intensity = value;
  if (sky) {
    sky->atmosphereFogginess = value;
    sky->cloudCoverage = orjCoverage + value * 0.5f;
    sky->cloudSharpness = value;
    sky->cloudAttenuation = orjAttenuation - value * 0.1f;
    sky->cloudBrightness = orjCloudBrightness - value * 0.3f;
    sky->atmosphereBrightness = orjBrightness - value * 0.5f;
  }
  if (lh::Renderer* r = lh::RenderSystem::currentRenderer())
    r->settings().fogEnd = orjFog - value * 600;
  setDrops(value);
  wetRoads(value);
  if (value == 0) showRain(false);
}

void WeatherKora::setDrops(float alpha) {
  lh::Renderer* r = lh::RenderSystem::currentRenderer();
  if (lh::MaterialDesc* drops = r && rainDrops ? r->material(rainDrops) : nullptr)
    drops->setColor("_Color", {1, 1, 1, alpha});
}

void WeatherKora::wetRoads(float wetness) {
  lh::Renderer* r = lh::RenderSystem::currentRenderer();
  if (!r) return;
  for (lh::MaterialHandle road : RoadMaterials) {
    if (lh::MaterialDesc* desc = r->material(road)) {
      desc->setFloat("_GlossMapScale", 0.7f + wetness * 0.2f);
      desc->setFloat("_OcclusionStrength", 0.5f - wetness * 0.3f);
    }
  }
}

}  // namespace lh::weather
