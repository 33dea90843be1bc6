/*
 * Turns a game clock into the look of the sky. Each update advances the clock, then recompute
 * derives the sun and moon bearings, the day factor and the colours, and writes them to the child
 * light and the renderer's settings. That order matters, since each step reads members that
 * earlier ones stored. Setting the ticks or the hour moves only the clock; the sky follows at the
 * next recompute.
 */
#include "platform/sky/SkyCycle.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace lh {
namespace {

// Sky colours are display (sRGB) values, as the renderer's sky takes them.
const glm::vec3 nightZenith{0.02f, 0.03f, 0.08f}, dayZenith{0.30f, 0.53f, 0.88f};
const glm::vec3 nightHorizon{0.06f, 0.08f, 0.14f}, dayHorizon{0.76f, 0.85f, 0.95f};
const glm::vec3 sunsetHorizon{0.95f, 0.52f, 0.28f};
const glm::vec3 cloudGrey{0.70f, 0.72f, 0.76f};
// A moonlit night: dark, but the verges, barriers and buildings beside the road still read.
const glm::vec3 nightAmbient{0.16f, 0.18f, 0.26f}, dayAmbient{0.46f, 0.50f, 0.58f};

glm::vec3 mix(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void SkyCycle::ticks(std::int64_t value) {
  ticks_ = std::max<std::int64_t>(0, value);
  // The leftover fraction belongs to the old time; keeping it would push the new one slightly
  // ahead.
  carrySeconds_ = 0;
}

float SkyCycle::hour() const {
  return float(double(ticks_ % clock::ticksPerDay) / double(clock::ticksPerHour));
}

// Changes the time of day and keeps the date. The double fmod wraps values from either side: 25
// becomes 1, -1 becomes 23, and 24 becomes 0 of the same day, not the next.
void SkyCycle::hour(float value) {
  const std::int64_t day = ticks_ - ticks_ % clock::ticksPerDay;
  const double wrapped = std::fmod(std::fmod(double(value), 24.0) + 24.0, 24.0);
  ticks(day + std::int64_t(wrapped * double(clock::ticksPerHour)));
}

Light* SkyCycle::sunLight() const {
  GameObject* child = gameObject().find("Light");
  return child ? child->getComponent<Light>() : nullptr;
}

// Fills in bearings and colours so the getters give real values before the first update.
void SkyCycle::awake() { recompute(); }

void SkyCycle::update() {
  if (progressTime && dayLengthMinutes > 0) {
    // A whole day of 86,400 game seconds lasts dayLengthMinutes of real play.
    carrySeconds_ += double(Time::deltaTime()) * 86400.0 / (double(dayLengthMinutes) * 60.0);
    // The cast drops the part of a tick, which stays in carrySeconds_ for later frames, so no time
    // is lost to rounding. At the default 48 minutes, one real second adds 86,400 / 2,880 = 30
    // game seconds.
    const std::int64_t whole = std::int64_t(carrySeconds_ * double(clock::ticksPerSecond));
    ticks_ += whole;
    carrySeconds_ -= double(whole) / double(clock::ticksPerSecond);
  }
  // The clouds drift with the wind, a sky's width every few minutes of game time.
  cloudDrift_ = std::fmod(cloudDrift_ + Time::deltaTime() * 0.01f, 1000.0f);
  // Runs even while the clock is stopped, so changed cloud and atmosphere values still show.
  recompute();
}

void SkyCycle::recompute() {
  const clock::DateTime now = dateTime();
  sun_ = sky::sun(now, place());
  moon_ = sky::moon(now, place());
  dayFactor_ = sky::dayFactor(sun_.elevation);
  computeColors();
  applyToLight();
  applyToRenderer();
}

void SkyCycle::computeColors() {
  const float day = dayFactor_;
  // The horizon glows warm while the sun stands low, fading out 12 degrees up and below.
  const float sunset = std::clamp(1.0f - std::abs(sun_.elevation) / 12.0f, 0.0f, 1.0f);
  const float overcast = std::clamp(cloudCoverage, 0.0f, 1.0f);
  const glm::vec3 clouds = cloudGrey * cloudBrightness * (0.15f + 0.85f * day);
  zenith_ = mix(mix(nightZenith, dayZenith, day), clouds, overcast * 0.5f) * atmosphereBrightness;
  // Clouds are blended in last so that they cover the sunset. With the sun at 6 degrees, sunset is
  // 0.5 and the glow weighs 0.4; full overcast then leaves 40% of that blend. The result may
  // exceed 1 when atmosphereBrightness is high, so the fog colour is clamped below.
  horizon_ = mix(mix(mix(nightHorizon, dayHorizon, day), sunsetHorizon, sunset * 0.8f), clouds,
                 overcast * 0.6f) *
             atmosphereBrightness;
  const glm::vec3 fog = mix(horizon_, clouds * 1.05f, std::clamp(atmosphereFogginess, 0.0f, 1.0f));
  fogColor_ = glm::vec4(glm::clamp(fog, glm::vec3(0), glm::vec3(1)), 1);
  // Grows with the sun's height: 0 at the horizon or below, 0.4 at 10 degrees and 1 from 25
  // degrees up, taking the light from orange to nearly white.
  const float low = std::clamp(sun_.elevation / 25.0f, 0.0f, 1.0f);
  sunColor_ = mix(glm::vec3(1.0f, 0.58f, 0.32f), glm::vec3(1.0f, 0.96f, 0.88f), low);
  // With the default coverage 0.3 and attenuation 0.6, full day gives 1.25 * (1 - 0.18) = 1.025.
  sunIntensity_ = 1.25f * day * (1.0f - overcast * std::clamp(cloudAttenuation, 0.0f, 1.0f));
  // The factor is exactly 1 at atmosphereBrightness 1 and 1.3 at 3, so a flash lifts the ambient
  // light far less than the sky.
  ambient_ = mix(nightAmbient, dayAmbient, day) * (0.85f + 0.3f * atmosphereBrightness * 0.5f);
  ambientGround_ = ambient_ * 0.55f;
}

void SkyCycle::applyToLight() {
  GameObject* child = gameObject().find("Light");
  if (!child) return;
  // The light travels from the sun towards the ground; below the horizon it would shine upwards
  // through the terrain, so it stays at a grazing angle while the sun is down.
  glm::vec3 towardsSun = sun_.direction;
  // Only the height is replaced, so the light keeps the sun's compass direction.
  if (towardsSun.y < 0.05f)
    towardsSun = glm::normalize(glm::vec3(towardsSun.x, 0.05f, towardsSun.z));
  child->transform().setRotation(math::lookRotation(-towardsSun, math::up));
  if (Light* light = child->getComponent<Light>()) {
    light->color = sunColor_;
    light->intensity = sunIntensity_;
  }
}

void SkyCycle::applyToRenderer() const {
  RenderSystem* system = RenderSystem::current();
  // Without a render system the computed values still serve the getters.
  if (!system) return;
  SceneSettings& settings = system->renderer().settings();
  const float range = highDynamicRange ? 1.15f : 1.0f;
  settings.sky.topColor = zenith_ * range;
  settings.sky.horizonColor = horizon_ * range;
  settings.sky.groundColor = horizon_ * 0.55f;
  // The disc stays until one degree below the horizon, so it does not vanish while it is still
  // setting.
  settings.sky.sunDiscColor = sunColor_ * (sun_.elevation > -1.0f ? 1.0f : 0.0f);
  const float clear = 1.0f - std::clamp(cloudCoverage, 0.0f, 1.0f);
  settings.sky.moonToward = moon_.direction;
  settings.sky.moonColor = moon_.elevation > 0
                               ? glm::vec3(0.92f, 0.92f, 0.86f) * (1.0f - 0.7f * dayFactor_)
                               : glm::vec3(0);
  // Stars need both darkness and open sky: at night with the default coverage this is 0.7 * 0.9 =
  // 0.63.
  settings.sky.starBrightness = (1.0f - dayFactor_) * clear * 0.9f;
  settings.sky.cloudCoverage = std::clamp(cloudCoverage, 0.0f, 1.0f);
  settings.sky.cloudColor =
      glm::clamp(glm::vec3(0.96f, 0.97f, 1.0f) * cloudBrightness * (0.12f + 0.88f * dayFactor_) *
                     (1.1f - 0.4f * cloudSharpness),
                 glm::vec3(0), glm::vec3(1));
  settings.sky.cloudOffset = cloudDrift_;
  settings.fogColor = glm::vec3(fogColor_);
  settings.ambientColor = ambient_;
  settings.ambientGroundColor = ambientGround_;
}

void registerSkyComponents(ComponentRegistry& registry) {
  registry.add<SkyCycle>("SkyCycle")
      .field("dayLengthMinutes", &SkyCycle::dayLengthMinutes)
      .field("progressTime", &SkyCycle::progressTime)
      .field("latitude", &SkyCycle::latitude)
      .field("longitude", &SkyCycle::longitude)
      .field("utcOffsetHours", &SkyCycle::utcOffsetHours)
      .field("cloudCoverage", &SkyCycle::cloudCoverage)
      .field("cloudAttenuation", &SkyCycle::cloudAttenuation)
      .field("cloudBrightness", &SkyCycle::cloudBrightness)
      .field("cloudSharpness", &SkyCycle::cloudSharpness)
      .field("atmosphereFogginess", &SkyCycle::atmosphereFogginess)
      .field("atmosphereBrightness", &SkyCycle::atmosphereBrightness)
      .field("highDynamicRange", &SkyCycle::highDynamicRange);
}

}  // namespace lh
