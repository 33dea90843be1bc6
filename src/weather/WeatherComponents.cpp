/*
 * Registers the rain effect's components, then the weather's own, each under a name with the
 * fields that content may set. References such as the sky, the wipers and the flash light are left
 * out because the components look them up in the scene themselves.
 */
#include "weather/WeatherComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/RenderContent.h"
#include "platform/weatherfx/RainEffect.h"
#include "weather/Ligtning.h"
#include "weather/WeatherKora.h"
#include "weather/WiperAnim.h"

namespace lh::weather {

void registerWeatherComponents(lh::ComponentRegistry& registry) {
  lh::registerWeatherFxComponents(registry);
  // Values given for rainMinute, duration and intensity do not last: awake draws them afresh, the
  // first two between their Min and Max fields.
  registry.add<WeatherKora>("WeatherKora")
      .field("RoadMaterials", &WeatherKora::RoadMaterials)
      .field("rainMinute", &WeatherKora::rainMinute)
      .field("duration", &WeatherKora::duration)
      .field("intensity", &WeatherKora::intensity)
      .field("currentIntensity", &WeatherKora::currentIntensity)
      .field("rainMinuteMin", &WeatherKora::rainMinuteMin)
      .field("rainMinuteMax", &WeatherKora::rainMinuteMax)
      .field("durationMin", &WeatherKora::durationMin)
      .field("durationMax", &WeatherKora::durationMax)
      .field("wiperSpeed", &WeatherKora::wiperSpeed)
      .field("startRain", &WeatherKora::startRain)
      .field("stopRain", &WeatherKora::stopRain)
      .field("shortWait", &WeatherKora::shortWait);
  registry.add<WiperAnim>("WiperAnim").field("setOff", &WiperAnim::setOff);
  // Nothing in Ligtning fills strikeSound, so the claps have to come through this field.
  registry.add<Ligtning>("Ligtning")
      .field("strikeSound", &Ligtning::strikeSound)
      .field("lastStrike", &Ligtning::lastStrike)
      .field("nextStrike", &Ligtning::nextStrike)
      .field("rainIntensity", &Ligtning::rainIntensity)
      .field("shortWait", &Ligtning::shortWait);
}

}  // namespace lh::weather
