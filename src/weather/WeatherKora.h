#pragma once
// The weather of the driving scene, on "Assets/Weather": dry spells and showers at random, the
// shower's intensity eased in and out and applied to the sky, the fog, the wet road, the rain
// effect, the drops on the windscreen and the lightning; and the windscreen wipers at the stage
// the "Wiper" button chose. The wiper motor is the sound source on this object.
//
// Tunnels keep the rain out by switching `rainParticle` (the RainEffect on "Assets/Rain") off
// and on; the shower itself goes on and is drawn again on the way out.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

namespace lh {
class AudioSource;
class GameObject;
class RainEffect;
class SkyCycle;
class SweepAnimator;
}  // namespace lh

namespace lh::weather {

class Ligtning;
class WiperAnim;

class WeatherKora : public lh::Component {
 public:
  std::vector<lh::MaterialHandle> RoadMaterials;
  lh::Ref<lh::SkyCycle> sky;
  lh::Ref<Ligtning> ligtning;
  lh::Ref<lh::RainEffect> rainParticle;
  float rainMinute = 0;  // minutes of dry weather before the next shower
  float duration = 0;    // minutes the shower lasts
  float intensity = 0;   // target intensity of the shower, 0.6 to 1
  float currentIntensity = 0;
  float orjCoverage = 0, orjAttenuation = 0, orjBrightness = 0, orjFog = 0, orjCloudBrightness = 0;
  float rainMinuteMin = 2, rainMinuteMax = 4;
  float durationMin = 2, durationMax = 5;
  lh::Ref<lh::GameObject> wipers;
  lh::MaterialHandle rainDrops;
  lh::Ref<WiperAnim> anim, anim1;
  lh::Ref<lh::SweepAnimator> anmtr1, anmtr2;
  int wiperSpeed = 0;  // 0 off, 1 slow, 2 fast (the "Wiper" button)
  float timer = 0;     // seconds since the last change of phase
  float minutes = 0;
  bool startRain = false;
  bool stopRain = false;
  float shortWait = 1;  // seconds of game time per tick of the rain clock
  bool isWiperSet = false, isWiperSet1 = false;

  // Finds the driven truck's wipers and windscreen drops (again after the truck changed).
  void SetWipers();
  // Applies a rain intensity from 0 to 1 to everything the rain changes.
  void SetRain(float value);
  // The rain clock: one tick a second of game time, forever.
  lh::Routine Update1();

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;

 private:
  void findParts();
  void rememberDryValues();
  void drawShower();
  void beginShower();
  void endShower();
  void followWiperButton();
  void runWipers(float speed);
  void stopWipers();
  void showRain(bool shown);
  void setDrops(float alpha);
  void wetRoads(float wetness);
  lh::AudioSource* wiperMotor() const;
};

}  // namespace lh::weather
