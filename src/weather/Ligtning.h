#pragma once
// Lightning and thunder in heavy rain, on "Assets/Rain/Ligtning", shown and hidden with the rain
// by the weather, which also passes it the rain intensity. While shown it counts seconds; when a
// strike is due and the rain is heavy, the flash light flickers for a second, the sky brightens
// and one or two bolts show in the sky in front of the camera; the thunder follows three seconds
// after the flash began.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {
class AudioSource;
class GameObject;
class Light;
class SkyCycle;
class VehicleCamera;
}  // namespace lh

namespace lh::weather {

class Ligtning : public lh::Component {
 public:
  std::vector<lh::ClipRef> strikeSound;  // two thunder claps
  lh::Ref<lh::AudioSource> audio1;
  bool striking = false;
  bool isSetFalse = true;  // sky and bolts restored after the last flash
  float lastStrike = 6;    // seconds counted
  float nextStrike = 15;   // count at which the next strike is due
  float rainIntensity = 0;
  lh::Ref<lh::Light> myLight;
  lh::Ref<lh::SkyCycle> sky;
  lh::Ref<lh::GameObject> Lightning, Lightning2;
  lh::Ref<lh::VehicleCamera> cc;
  float brightness = 0;  // the sky's brightness before the flash
  float shortWait = 1;   // seconds of game time per count

  // The counter: one count a second of game time while shown.
  lh::Routine CountStrike();

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  void strike();
  void thunder();
  void restore();
  void flicker();
  void setLight(bool on);
};

}  // namespace lh::weather
