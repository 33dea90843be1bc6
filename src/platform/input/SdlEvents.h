#pragma once
// Reads SDL's events at the start of each frame: input goes to Input, the window's size to
// Screen, and the app lifecycle to the Engine (background and foreground become
// applicationPause(true/false), closing becomes applicationQuit). The desktop window losing or
// regaining focus counts as going to the background and back, as on a phone.
#include "platform/core/Engine.h"

#include <memory>

// SDL's own types stay in the implementation: only the platform includes SDL.
union SDL_Event;
struct SDL_WindowEvent;

namespace lh {

class SdlEvents : public EngineSystem {
 public:
  // Joins the Engine's systems; make it before the systems that read this frame's input.
  SdlEvents();
  ~SdlEvents() override;
  void beginFrame() override;

  // Handles one event (the frame loop, and tests with synthetic events).
  void handle(const SDL_Event& event);

 private:
  void handleWindow(const SDL_WindowEvent& event);
  void pause(bool paused);
  void quit();
  glm::vec2 toScreen(int x, int y) const;

  struct Devices;  // the controllers and sensors opened
  std::unique_ptr<Devices> devices_;
  bool paused_ = false;
  bool quit_ = false;
};

}  // namespace lh
