#pragma once
// The engine systems a run needs, made for the way it runs: a window with GL and sound, an
// offscreen GL context for screenshots, or nothing real at all (headless: null renderer, null
// sound). Systems register themselves with the Engine and leave it when this goes.
#include "platform/audio/AudioSystem.h"
#include "platform/input/SdlEvents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"

#include <memory>

namespace lh::app {

enum class RunMode { Window, Offscreen, Headless };

struct PlatformSettings {
  RunMode mode = RunMode::Window;
  int width = 1280;
  int height = 720;
};

class Platform {
 public:
  // Null when a window or GL context was asked for and cannot be had (the log says why).
  static std::unique_ptr<Platform> open(const PlatformSettings& settings);
  ~Platform();

  Renderer& renderer() { return *renderer_; }
  Window* window() { return window_.get(); }
  glm::ivec2 drawableSize() const;
  // Shows the frame the renderer just drew (nothing without a window).
  void present();

 private:
  Platform() = default;
  PlatformSettings settings_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RenderSystem> renderSystem_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<SdlEvents> events_;
};

}  // namespace lh::app
