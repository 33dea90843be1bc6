#include "menus/MenuEnable.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleSettings.h"
#include "truck/cameras/CameraMouseOrbit.h"
#include "truck/cameras/DrivingCameras.h"

namespace lh::menus {

namespace {

void setShown(lh::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

}  // namespace

lh::AudioSource* MenuEnable::music() const { return gameObject().getComponent<lh::AudioSource>(); }

void MenuEnable::awake() {
  if (!MenuNav) MenuNav = lh::find(kMenuMap);
}

void MenuEnable::setCameraOrbit(bool on) {
  if (truck::CameraMouseOrbit* orbit = truck::orbitView()) orbit->orbit = on;
}

void MenuEnable::Enabled() {
  stopRoutine("FadeTimeScale");  // reopened while time was still easing back in
  setCameraOrbit(false);
  if (lh::Scene* scene = gameObject().scene()) lh::muteAllSources(*scene, true);
  // Added after the muting, so the music alone is heard.
  lh::AudioSource& source = music() ? *music() : gameObject().addComponent<lh::AudioSource>();
  source.clip = song;
  source.volume = kSongVolume;
  source.loop = true;
  source.mute = false;
  if (isActiveAndEnabled()) source.play();
  setShown(MenuNav.get(), true);
  timeOwned_ = true;
}

void MenuEnable::Disabled() {
  // Not while the pause itself goes (its scene closing): no fade could run on it.
  if (!gameObject().activeInHierarchy() || !isActiveAndEnabled()) return;
  setCameraOrbit(true);
  if (lh::Scene* scene = gameObject().scene()) lh::muteAllSources(*scene, false);
  lh::Time::timeScale(kResumeScale);
  lh::Time::fixedDeltaTime(kResumeFixedStep);
  stopRoutine("FadeTimeScale");
  startRoutine(FadeTimeScale(), "FadeTimeScale");
  if (lh::AudioSource* source = music()) lh::destroy(*source);
  setShown(MenuNav.get(), false);
}

lh::Routine MenuEnable::FadeTimeScale() {
  while (lh::Time::timeScale() < 1.0f) {
    lh::Time::timeScale(lh::Time::timeScale() + kScaleStep);
    lh::Time::fixedDeltaTime(lh::Time::fixedDeltaTime() + kFixedStepStep);
    co_await lh::waitSeconds(kStepWait);
  }
  restoreNormalTime();
}

void MenuEnable::restoreNormalTime() {
  lh::Time::fixedDeltaTime(lh::VehicleSettings::current().fixedTimeStep);
  lh::Time::timeScale(1.0f);
  timeOwned_ = false;
}

void MenuEnable::onDestroy() {
  // The scene may go (quit to the welcome screen, a restart) with the menu open or the fade
  // running; the routine dies with this object, so the next scene would start frozen or slow.
  if (timeOwned_) restoreNormalTime();
}

}  // namespace lh::menus
