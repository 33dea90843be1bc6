/*
 * Each frame this advances the rain clock, estimates the camera's velocity from its own movement,
 * looks for ground a few times a second, and then writes one rain description into the renderer's
 * settings and adjusts the sound. The description is assembled from the public fields and the
 * tracked state, so tracking and the ground search run before it. Disabling writes a dry
 * description and stops the sound.
 */
#include "platform/weatherfx/RainEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderSystem.h"

namespace lh {

namespace {

constexpr float kGroundCheckSeconds = 0.25f;
constexpr float kGroundSearchMetres = 80.0f;
// A camera faster than this has jumped (a view change), it did not drive.
constexpr float kTeleportSpeed = 70.0f;

void drawRain(const RainDesc& rain) {
  // Without a current render system the description is dropped. Otherwise it stays in the settings
  // until the next one replaces it.
  if (RenderSystem* system = RenderSystem::current()) system->renderer().settings().rain = rain;
}

}  // namespace

RainDesc RainEffect::describe() const {
  RainDesc rain;
  rain.intensity = isActiveAndEnabled() ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f;
  rain.layer = gameObject().layer();
  rain.time = time_;
  // The absolute value makes the drops fall whichever sign the speed was given; a vertical part in
  // the wind still adds to it.
  rain.fall = wind + glm::vec3(0.0f, -std::abs(fallSpeed), 0.0f);
  rain.cameraVelocity = velocity_;
  rain.radius = std::max(radius, 1.0f);
  rain.height = std::max(height, 1.0f);
  rain.maxStreaks = std::clamp(maxStreaks, 0, 50000);
  rain.clearance = clearance;
  rain.splashes = splashes && groundFound_;
  rain.groundHeight = groundHeight_;
  return rain;
}

void RainEffect::awake() { sound_ = gameObject().getComponent<AudioSource>(); }

void RainEffect::onEnable() {
  // The first frame after enabling only records a position, so a move made while disabled is not
  // read as speed. The zeroed timer makes that same frame search for ground.
  tracking_ = false;
  untilGroundCheck_ = 0.0f;
}

void RainEffect::lateUpdate() {
  time_ = std::fmod(time_ + Time::deltaTime(), 3600.0f);
  trackMotion();
  untilGroundCheck_ -= Time::deltaTime();
  if (untilGroundCheck_ <= 0.0f) {
    untilGroundCheck_ = kGroundCheckSeconds;
    findGround();
  }
  drawRain(describe());
  playSound();
}

void RainEffect::onDisable() {
  RainDesc dry = describe();
  // Intensity is forced to zero whatever the fields say, since the renderer would otherwise go on
  // with the last description it was given.
  dry.intensity = 0.0f;
  drawRain(dry);
  if (sound_) sound_->stop();
}

void RainEffect::trackMotion() {
  const glm::vec3 position = transform().position();
  const float dt = Time::deltaTime();
  if (tracking_ && dt > 0.0f) {
    // At 0.02 s per frame a tenth of the difference is taken up, and from 0.2 s on all of it. A
    // jump leaves the old velocity in place, but its end position is still stored, so the next
    // frame measures from there.
    const glm::vec3 moved = (position - lastPosition_) / dt;
    // Smoothed over a few tenths of a second, so the slant does not shake with the camera.
    if (glm::length(moved) < kTeleportSpeed)
      velocity_ += (moved - velocity_) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
  }
  lastPosition_ = position;
  tracking_ = true;
}

void RainEffect::findGround() {
  PhysicsSystem* physics = PhysicsSystem::current();
  // Clearing the flag first means every early return and every miss turns the splashes off.
  groundFound_ = false;
  if (!physics) return;
  std::uint32_t mask = 0;
  for (const std::string& name : groundLayers) {
    const int layer = layers::index(name);
    // A negative index is skipped, as shifting by it would be undefined.
    if (layer >= 0) mask |= 1u << layer;
  }
  if (mask == 0) return;
  RayHit hit;
  // Starting 2 m up also finds ground slightly above the object; the search then ends 78 m below
  // it.
  const glm::vec3 from = transform().position() + glm::vec3(0.0f, 2.0f, 0.0f);
  if (physics->rayCast(from, {0.0f, -1.0f, 0.0f}, kGroundSearchMetres, &hit, mask)) {
    groundHeight_ = hit.point.y;
    groundFound_ = true;
  }
}

void RainEffect::playSound() {
  if (!sound_) return;
  const float level = std::clamp(intensity, 0.0f, 1.0f);
  // Loudness grows a little faster than the intensity: a drizzle is already heard.
  sound_->volume = volume * std::sqrt(level);
  // The source is started only when it is not already playing, and at or below an intensity of
  // 0.01 it is stopped rather than looped silently.
  if (level > 0.01f && !sound_->isPlaying() && sound_->isActiveAndEnabled()) {
    sound_->loop = true;
    sound_->play();
  } else if (level <= 0.01f && sound_->isPlaying()) {
    sound_->stop();
  }
}

void registerWeatherFxComponents(ComponentRegistry& registry) {
  // Each string is the name the registry receives for the member beside it, so renaming a member
  // in code leaves that name as it was.
  registry.add<RainEffect>("RainEffect")
      .field("intensity", &RainEffect::intensity)
      .field("maxStreaks", &RainEffect::maxStreaks)
      .field("radius", &RainEffect::radius)
      .field("height", &RainEffect::height)
      .field("fallSpeed", &RainEffect::fallSpeed)
      .field("wind", &RainEffect::wind)
      .field("clearance", &RainEffect::clearance)
      .field("splashes", &RainEffect::splashes)
      .field("groundLayers", &RainEffect::groundLayers)
      .field("volume", &RainEffect::volume);
}

}  // namespace lh
