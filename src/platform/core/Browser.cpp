#include "platform/core/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace lh::browser {

#ifdef __EMSCRIPTEN__

namespace {

struct FrameLoop {
  const std::function<bool()>* frame = nullptr;
  bool running = false;
};

void browserFrame(void* argument) {
  auto* loop = static_cast<FrameLoop*>(argument);
  if ((*loop->frame)()) return;
  emscripten_cancel_main_loop();
  loop->running = false;
}

}  // namespace

// clang-format off
EM_ASYNC_JS(void, waitAnimationFrame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});

EM_JS(int, pageIsOnPhone, (), {
  return matchMedia("(pointer: coarse)").matches && navigator.maxTouchPoints > 0 ? 1 : 0;
});
// clang-format on

bool isBrowser() { return true; }

void runFrames(const std::function<bool()>& frame) {
  FrameLoop loop{&frame, true};
  // The browser calls browserFrame on each animation frame; this call stays suspended (the
  // caller's objects live on) and looks in now and then whether the loop has ended.
  emscripten_set_main_loop_arg(browserFrame, &loop, 0, false);
  while (loop.running) emscripten_sleep(100);
}

void yieldFrame() { waitAnimationFrame(); }

bool isPhone() { return pageIsOnPhone() != 0; }

#else

bool isBrowser() { return false; }

void runFrames(const std::function<bool()>& frame) {
  while (frame()) {
  }
}

void yieldFrame() {}

bool isPhone() { return false; }

#endif

}  // namespace lh::browser
