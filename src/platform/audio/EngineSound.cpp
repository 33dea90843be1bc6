#include "platform/audio/EngineSound.h"

#include <algorithm>
#include <cmath>

namespace lh {

EngineSoundMix engineSoundMix(float rpm, float load, const EngineSoundSettings& settings) {
  rpm = std::max(rpm, 0.0f);
  load = std::clamp(load, 0.0f, 1.0f);
  float span = std::max(settings.ratedRpm - settings.idleRpm, 1.0f);
  float rev = std::clamp((rpm - settings.idleRpm) / span, 0.0f, 1.0f);
  // High revolutions sound strained even without throttle, so they pull toward the loaded loop.
  float toLoaded = std::clamp(load + 0.5f * rev * (1.0f - load), 0.0f, 1.0f);
  float running = std::clamp(rpm / (0.6f * settings.idleRpm), 0.0f, 1.0f);
  running = running * running * (3.0f - 2.0f * running);
  float level = (0.55f + 0.45f * std::max(load, 0.6f * rev)) * running;
  // Equal power: the sum stays as loud while the mix moves.
  float angle = toLoaded * 1.5707963f;
  EngineSoundMix mix;
  mix.idlePitch = std::min(rpm / kEngineIdleClipRpm, 8.0f);
  mix.loadPitch = std::min(rpm / kEngineLoadClipRpm, 8.0f);
  mix.idleVolume = level * std::cos(angle);
  mix.loadVolume = level * std::sin(angle);
  return mix;
}

}  // namespace lh
