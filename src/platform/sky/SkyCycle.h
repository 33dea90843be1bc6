#pragma once
// The sky and the day-night cycle, drawn as a sky with clouds, sun, moon and stars. The time of day
// advances with game time at a set speed; the sun and moon stand where they would over central
// Europe at that local date and time, and the sky colours, sun light, fog colour and ambient light
// follow them. Clouds and atmosphere are values other systems (the weather) turn. The object's
// child "Light" carries the sun's Light.
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/sky/SunPosition.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace lh {

class Light;

class SkyCycle : public Component {
 public:
  // Real minutes one game day lasts; 0 or less stops the clock.
  float dayLengthMinutes = 48;
  bool progressTime = true;
  float latitude = 50.5f;
  float longitude = 11.0f;
  float utcOffsetHours = 1.0f;

  float cloudCoverage = 0.3f;     // 0 clear .. 1 overcast
  float cloudAttenuation = 0.6f;  // how much clouds dim the sun
  float cloudBrightness = 1.0f;
  float cloudSharpness = 0.2f;
  float atmosphereFogginess = 0;   // 0 clear .. 1 the horizon fades into fog
  float atmosphereBrightness = 1;  // overall sky brightness (lightning flashes raise it)
  bool highDynamicRange = false;   // colour range of the sky: high when colour grading is on

  // Local date and time as ticks (100 ns since 0001-01-01).
  std::int64_t ticks() const { return ticks_; }
  void ticks(std::int64_t value);
  // Hour of the current day, 0 to 24 (fractional).
  float hour() const;
  void hour(float value);
  clock::DateTime dateTime() const { return clock::fromTicks(ticks_); }

  // Recomputes sun, moon and colours for the current time and pushes them to the renderer.
  void recompute();

  // 0 at night, 1 in full day, smooth through twilight.
  float dayFactor() const { return dayFactor_; }
  bool isNight() const { return sun_.elevation < -3.0f; }
  bool isDay() const { return !isNight(); }
  glm::vec3 sunDirection() const { return sun_.direction; }
  glm::vec3 moonDirection() const { return moon_.direction; }
  glm::vec4 fogColor() const { return fogColor_; }
  glm::vec3 ambientColor() const { return ambient_; }
  // The sun's Light on the child "Light" (nullptr when the child or its light is missing).
  Light* sunLight() const;

  void awake() override;
  void update() override;

 private:
  sky::Place place() const { return {latitude, longitude, utcOffsetHours}; }
  void computeColors();
  void applyToLight();
  void applyToRenderer() const;

  std::int64_t ticks_ = clock::toTicks({2026, 6, 1, 12, 0, 0});
  double carrySeconds_ = 0;  // game seconds not yet whole ticks' worth
  sky::Bearing sun_, moon_;
  float dayFactor_ = 1;
  glm::vec3 zenith_{0}, horizon_{0}, sunColor_{1}, ambient_{0}, ambientGround_{0};
  glm::vec4 fogColor_{0};
  float sunIntensity_ = 1;
  float cloudDrift_ = 0;
};

class ComponentRegistry;
void registerSkyComponents(ComponentRegistry& registry);

}  // namespace lh
