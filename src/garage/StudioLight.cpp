/*
 * Replaces the renderer's sun and scene settings with fixed studio values on construction, after
 * copying the old ones, and writes the copies back on destruction. Overlapping instances must
 * therefore end in reverse order of creation.
 */
#include "garage/StudioLight.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

#include <glm/geometric.hpp>

namespace lh::garage {

StudioLight::StudioLight(glm::vec3 direction) {
  lh::Renderer* device = lh::RenderSystem::currentRenderer();
  if (!device) return;
  // Set only once a renderer was found, so the destructor does not write back settings that were
  // never read.
  active_ = true;
  sun_ = device->sun();
  settings_ = device->settings();
  lh::SunDesc& sun = device->sun();
  sun.enabled = true;
  sun.direction = glm::normalize(direction);
  sun.color = {1.0f, 0.97f, 0.92f};
  sun.intensity = 1.25f;
  sun.shadows = lh::ShadowMode::Off;
  lh::SceneSettings& scene = device->settings();
  scene.fog = false;
  scene.ambientColor = {0.62f, 0.66f, 0.74f};
  scene.ambientGroundColor = {0.34f, 0.32f, 0.30f};
  scene.ambientIntensity = 1.0f;
}

StudioLight::~StudioLight() {
  lh::Renderer* device = lh::RenderSystem::currentRenderer();
  if (!active_ || !device) return;
  device->sun() = sun_;
  device->settings() = settings_;
}

}  // namespace lh::garage
