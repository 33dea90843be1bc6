#pragma once
// A window with a GL renderer and a render system joined to the Engine, for programs that draw
// pictures (showrooms, screenshots of views, demos): a fixed size, no vsync, a quality level.
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <memory>

namespace lh {

struct PictureRig {
  // Null (and the window's log line) when no GL context can be had; try SDL_VIDEODRIVER=offscreen.
  static std::unique_ptr<PictureRig> open(glm::ivec2 size, int quality);

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;
};

}  // namespace lh
