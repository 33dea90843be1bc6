#include "app/Platform.h"

#include "platform/core/Browser.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Screen.h"
#include "platform/core/StartupTimeline.h"
#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace lh::app {

std::unique_ptr<Platform> Platform::open(const PlatformSettings& settings) {
  std::unique_ptr<Platform> platform(new Platform());
  platform->settings_ = settings;
  if (settings.mode == RunMode::Headless) {
    platform->renderer_ = std::make_unique<Renderer>(makeNullDevice());
  } else {
    // Screenshots render without a display on SDL's offscreen driver.
    if (settings.mode == RunMode::Offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc desc;
    desc.width = settings.width;
    desc.height = settings.height;
    desc.vsync = settings.mode == RunMode::Window;
    platform->window_ = Window::open(desc);
    if (!platform->window_) return nullptr;
    startup::endPhase("window and context");
    platform->renderer_ = std::make_unique<Renderer>(
        makeGlDevice(*platform->window_, paths::cacheFolder() + "/programs"));
  }
  startup::endPhase("renderer");
  const glm::ivec2 size = platform->drawableSize();
  Screen::size(size.x, size.y);
  Platform* self = platform.get();
  platform->events_ = std::make_unique<SdlEvents>();
  platform->physics_ = std::make_unique<PhysicsSystem>();
  platform->renderSystem_ =
      std::make_unique<RenderSystem>(*platform->renderer_, [self] { return self->drawableSize(); });
  // After input (it reads this frame's touches) and before nothing else: it moves the render
  // system behind itself so the frame's UI is in the frame's picture.
  platform->ui_ = std::make_unique<UiSystem>(platform->renderer_.get());
  AudioEngineOptions audio;
  if (settings.mode != RunMode::Window) audio.backend = AudioBackendChoice::Null;
  platform->audio_ = std::make_unique<AudioSystem>(audio);
  // The sounds take about half a second of synthesis: made beside the loading, not in its way.
  platform->audio_->clips().makeAllInBackground(
      std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1);
  startup::endPhase("engine systems");
  return platform;
}

Platform::~Platform() {
  // Systems go before the renderer and window they draw on.
  audio_.reset();
  ui_.reset();
  renderSystem_.reset();
  physics_.reset();
  events_.reset();
  renderer_.reset();
  window_.reset();
}

glm::ivec2 Platform::drawableSize() const {
  return window_ ? window_->drawableSize() : glm::ivec2(settings_.width, settings_.height);
}

void Platform::present() {
  const bool first = !startup::finished();
  if (first) startup::endPhase("first frame");
  if (window_) {
    // A browser paces frames itself: its frame callback comes once per display refresh.
    if (!browser::isBrowser()) window_->setTargetFrameRate(Screen::targetFrameRate());
    window_->swap();
  }
  if (first) {
    startup::endPhase("on screen");
    startup::finish();
    log::info(startup::summary());
  }
}

}  // namespace lh::app
