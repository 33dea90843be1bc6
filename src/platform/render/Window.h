#pragma once
// The game window and its GL context (GL 3.3 core on desktop, GLES 3.0 on phones or when asked).
// Works without a display on SDL's "offscreen" video driver (EGL), which screenshots and CI use.
#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace lh {

struct WindowDesc {
  std::string title = "Longhaul";
  int width = 1280;  // window size in screen units (the drawable may be larger on high-DPI)
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool highDpi = true;
  bool vsync = true;
  bool preferGles = false;  // also set by the environment variable LONGHAUL_GLES=1
};

class Window {
 public:
  // Null (and a log line saying why) when SDL video or a GL context cannot be had.
  static std::unique_ptr<Window> open(const WindowDesc& desc);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 size() const;          // screen units
  glm::ivec2 drawableSize() const;  // pixels to render
  void setSize(int width, int height);
  void setFullscreen(bool fullscreen);  // desktop-sized borderless; false restores the window
  bool fullscreen() const { return fullscreen_; }
  // Returns whether vsync is now on (some drivers cannot).
  bool setVsync(bool on);
  bool vsync() const { return vsync_; }
  // Keeps the phone's screen (or the desktop's saver) from sleeping while true.
  void setKeepScreenAwake(bool awake);
  // Frames per second that swap() paces to when vsync does not already; <= 0: as fast as possible.
  void setTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  int targetFrameRate() const { return targetFrameRate_; }
  // Shows the finished frame, then waits out the rest of the frame's time if a rate is set.
  void swap();

  bool isGles() const { return gles_; }
  const std::string& glDescription() const { return description_; }  // version and renderer
  SDL_Window* sdlWindow() const { return window_; }  // for platform/ input and lifecycle code

 private:
  Window() = default;
  void pace();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool fullscreen_ = false;
  bool vsync_ = false;
  int targetFrameRate_ = 0;
  std::uint64_t nextFrameTicks_ = 0;
  std::string description_;
};

}  // namespace lh
