/*
 * Swaps the renderer's shared fog and ambient settings around one camera's drawing: onPreRender
 * saves and overrides them, onPostRender writes the saved values back. The two must alternate,
 * since a second save without a restore would keep the map's values as the scene's.
 */
#include "menus/MenuNavigationCamera.h"

#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace lh::menus {

namespace {

// Null while no render system is current; both callbacks then leave everything as it is.
lh::SceneSettings* sceneSettings() {
  lh::RenderSystem* system = lh::RenderSystem::current();
  return system ? &system->renderer().settings() : nullptr;
}

}  // namespace

void MenuNavigationCamera::onPreRender(lh::Camera&) {
  lh::SceneSettings* settings = sceneSettings();
  if (!settings) return;
  fog_ = settings->fog;
  acolor = settings->ambientColor;
  ground_ = settings->ambientGroundColor;
  settings->fog = false;
  settings->ambientColor = bcolor;
  settings->ambientGroundColor = bcolor;
}

void MenuNavigationCamera::onPostRender(lh::Camera&) {
  lh::SceneSettings* settings = sceneSettings();
  if (!settings) return;
  settings->fog = fog_;
  settings->ambientColor = acolor;
  settings->ambientGroundColor = ground_;
}

}  // namespace lh::menus
