#pragma once
// Reads SDL's events at the start of each frame: input goes to Input, the window's size to
// Screen, and the app lifecycle to the Engine (background and foreground become
// applicationPause(true/false), closing becomes applicationQuit). The desktop window losing or
// regaining focus counts as going to the background and back, as on a phone.
#include "platform/core/Engine.h"

#include <SDL.h>

#include <vector>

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

  std::vector<SDL_GameController*> controllers_;
  std::vector<SDL_Sensor*> sensors_;
  bool paused_ = false;
  bool quit_ = false;
};

}  // namespace lh
