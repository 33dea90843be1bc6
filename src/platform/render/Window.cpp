#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

namespace lh {

namespace {

bool wantsGles([[maybe_unused]] const WindowDesc& desc) {
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
  return true;
#else
  const char* env = std::getenv("LONGHAUL_GLES");
  return desc.preferGles || (env && std::strcmp(env, "1") == 0);
#endif
}

void requestContext(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

// GL drivers leave allocations behind when they are unloaded at the end of a run; keeping every
// library that the context pulled in loaded until the process ends frees nothing less and keeps
// the sanitizer runs free of the drivers' leaks.
void keepGraphicsDriversLoaded() {
#ifndef __EMSCRIPTEN__  // a browser's GL is no library of ours to keep
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0])
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowDesc& desc) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("Window: SDL video is not available: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Window> window(new Window());
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

  // Desktop first tries the core profile and falls back to GLES 3.0 (the shaders speak both).
  bool firstGles = wantsGles(desc);
  for (bool gles : {firstGles, !firstGles}) {
    requestContext(gles);
    window->window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, desc.width, desc.height, flags);
    if (!window->window_) continue;
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_) {
      window->gles_ = gles;
      break;
    }
    log::warning(std::string("Window: no ") + (gles ? "GLES 3.0" : "GL 3.3 core") +
                 " context: " + SDL_GetError());
    SDL_DestroyWindow(window->window_);
    window->window_ = nullptr;
  }
  if (!window->context_) {
    log::error(std::string("Window: cannot create a GL context: ") + SDL_GetError());
    return nullptr;  // the destructor quits the video subsystem
  }
  SDL_GL_MakeCurrent(window->window_, window->context_);
  keepGraphicsDriversLoaded();
  window->fullscreen_ = desc.fullscreen;
  window->setVsync(desc.vsync);
  window->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
                         " / " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  log::info("Window: " + window->description_);
  return window;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_EnableScreenSaver();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 size(0);
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

void Window::setSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Window::setFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::warning(std::string("Window: full screen not available: ") + SDL_GetError());
    return;
  }
  fullscreen_ = fullscreen;
}

bool Window::setVsync(bool on) {
  // Adaptive vsync first: a late frame tears instead of halving the rate.
  bool ok = on ? (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0)
               : SDL_GL_SetSwapInterval(0) == 0;
  vsync_ = on && ok;
  if (on && !ok) log::info("Window: vsync not available; frames are paced by the clock");
  return vsync_;
}

void Window::setKeepScreenAwake(bool awake) {
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

void Window::swap() {
  SDL_GL_SwapWindow(window_);
  pace();
}

void Window::pace() {
  if (targetFrameRate_ <= 0) {
    nextFrameTicks_ = 0;
    return;
  }
  std::uint64_t frequency = SDL_GetPerformanceFrequency();
  std::uint64_t period = frequency / static_cast<std::uint64_t>(targetFrameRate_);
  std::uint64_t now = SDL_GetPerformanceCounter();
  // After a long stall start afresh instead of rushing frames to catch up.
  if (nextFrameTicks_ == 0 || now > nextFrameTicks_ + period) nextFrameTicks_ = now;
  nextFrameTicks_ += period;
  while (now + frequency / 1000 < nextFrameTicks_) {  // sleep in whole milliseconds
    SDL_Delay(static_cast<Uint32>((nextFrameTicks_ - now) * 1000 / frequency));
    now = SDL_GetPerformanceCounter();
  }
  while (SDL_GetPerformanceCounter() < nextFrameTicks_) {
  }
}

}  // namespace lh
