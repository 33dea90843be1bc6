/*
 * Builds the window, the GL device on it, the renderer and the render system in that order, each
 * needing the one before, and returns null if the window or device fails.
 */
#include "platform/render/PictureRig.h"

#include "platform/render/GlDevice.h"

namespace lh {

std::unique_ptr<PictureRig> PictureRig::open(glm::ivec2 size, int quality) {
  WindowDesc desc;
  desc.width = size.x;
  desc.height = size.y;
  desc.vsync = false;
  auto rig = std::make_unique<PictureRig>();
  rig->window = Window::open(desc);
  if (!rig->window) return nullptr;
  std::unique_ptr<RenderDevice> device = makeGlDevice(*rig->window);
  if (!device) return nullptr;
  rig->renderer = std::make_unique<Renderer>(std::move(device));
  rig->renderer->setQuality(qualityLevelSettings(quality));
  // Captures the window's own address, which stays the same when the rig is returned.
  Window* window = rig->window.get();
  rig->system =
      std::make_unique<RenderSystem>(*rig->renderer, [window] { return window->drawableSize(); });
  return rig;
}

}  // namespace lh
