/*
 * Turns a steady count into flashes and thunder. The routine CountStrike decides when: it sets and
 * clears `striking`, and lateUpdate reads that flag to flicker or, once after a flash, to restore.
 * The sky's brightness is shared with WeatherKora, which writes it too, so strike saves it before
 * flicker overwrites it. The parts looked up in start may be missing and are checked before use.
 */
#include "weather/Ligtning.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/sky/SkyCycle.h"
#include "platform/vehicle/VehicleCamera.h"
#include "weather/WeatherKora.h"

namespace lh::weather {

namespace {

constexpr float kFlashBrightness = 2.0f;
constexpr int kCabView = 0;

void setShown(const lh::Ref<lh::GameObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

}  // namespace

void Ligtning::start() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  myLight = gameObject().getComponent<lh::Light>();
  Lightning = scene->find("Assets/Sky Dome/Lightning/1");
  Lightning2 = scene->find("Assets/Sky Dome/Lightning/2");
  if (lh::GameObject* dome = scene->find("Assets/Sky Dome"))
    sky = dome->getComponent<lh::SkyCycle>();
  if (lh::GameObject* camera = scene->findWithTag("MainCamera"))
    cc = camera->getComponent<lh::VehicleCamera>();
  audio1 = &gameObject().addComponent<lh::AudioSource>();
}

void Ligtning::onEnable() { startRoutine(CountStrike(), "CountStrike"); }

void Ligtning::onDisable() {
  // Marked as restored, so that lateUpdate does not put back the brightness of an old flash when
  // the lightning is shown again.
  isSetFalse = true;
  // Back to the dry sky: the rain has eased out when the lightning is hidden.
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* weather = scene ? scene->find("Assets/Weather") : nullptr;
  WeatherKora* kora = weather ? weather->getComponent<WeatherKora>() : nullptr;
  if (sky && kora) sky->atmosphereBrightness = kora->orjBrightness;
  setShown(Lightning, false);
  setShown(Lightning2, false);
  setLight(false);
  striking = false;
}

lh::Routine Ligtning::CountStrike() {
  while (true) {
    co_await lh::waitSeconds(shortWait);
    lastStrike += 1;
    // Whole starting values keep this float comparison exact. With nextStrike 15 the flash starts
    // at count 15 and stops at 16; at 17 the count goes back to 0, and the next tick makes it 1,
    // which plays the thunder.
    if (lastStrike != nextStrike) {
      striking = false;
    } else if (rainIntensity > 0.5f) {
      strike();
    }
    if (lastStrike > nextStrike + 1) {
      lastStrike = 0;
      nextStrike = float(lh::Random::range(15, 25));  // a whole number from 15 to 24
    }
    if (lastStrike == 1 && audio1 && !audio1->isPlaying()) thunder();
  }
}

void Ligtning::strike() {
  lh::GameObject* bolts = Lightning ? Lightning->parent() : nullptr;
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* camera = scene ? scene->findWithTag("MainCamera") : nullptr;
  if (bolts && camera) {
    // Turning the parent turns both bolts together: with the camera at 90 degrees the yaw falls
    // between 40 and 140.
    const float yaw = camera->transform().eulerAngles().y + lh::Random::range(-50.0f, 50.0f);
    bolts->transform().setEulerAngles({0.0f, yaw, 0.0f});
  }
  striking = true;
  isSetFalse = false;
  // Read before the first flicker, or restore would put back the flash's own brightness.
  if (sky) brightness = sky->atmosphereBrightness;
}

void Ligtning::thunder() {
  // Both clips must exist for the choice below; with fewer there is no thunder.
  if (strikeSound.size() < 2) return;
  audio1->clip = lh::Random::value() > 0.5f ? strikeSound[0] : strikeSound[1];
  // From inside the cab the clap is muffled.
  audio1->volume = cc && cc->viewIndex() == kCabView ? 0.2f : 1.0f;
  audio1->play();
}

// The flash runs after every update: the weather writes the sky's brightness each frame of a
// shower, and the flash must have the last word.
void Ligtning::lateUpdate() {
  if (striking) {
    flicker();
  } else if (!isSetFalse) {
    // Set so that restore runs once per flash and then leaves the sky to the weather.
    isSetFalse = true;
    restore();
  }
}

void Ligtning::flicker() {
  // The light and each bolt have their own draw every frame, so they flicker independently; the
  // sky follows the light.
  const bool on = lh::Random::value() > 0.1f;
  setLight(on);
  if (sky) sky->atmosphereBrightness = on ? kFlashBrightness : brightness;
  setShown(Lightning, lh::Random::value() > 0.6f);
  setShown(Lightning2, lh::Random::value() > 0.7f);
}

void Ligtning::restore() {
  if (sky) sky->atmosphereBrightness = brightness;
  setShown(Lightning, false);
  setShown(Lightning2, false);
  setLight(false);
}

void Ligtning::setLight(bool on) {
  if (myLight) myLight->enabled(on);
}

}  // namespace lh::weather
