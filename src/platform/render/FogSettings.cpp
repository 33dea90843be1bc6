/*
 * Copies the fog fields into the renderer's scene settings on waking and turns the fog off on
 * destruction; without a current RenderSystem, neither does anything.
 */
#include "platform/render/FogSettings.h"

#include "platform/render/RenderSystem.h"

namespace lh {

void FogSettings::awake() {
  RenderSystem* system = RenderSystem::current();
  if (!system) return;
  SceneSettings& settings = system->renderer().settings();
  settings.fog = fog;
  settings.fogStart = fogStart;
  settings.fogEnd = fogEnd;
}

void FogSettings::onDestroy() {
  if (RenderSystem* system = RenderSystem::current()) system->renderer().settings().fog = false;
}

}  // namespace lh
