#include "platform/core/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace lh::browser {

#ifdef __EMSCRIPTEN__

namespace {

// The frame function outlives the call that handed it over: the browser calls it from its event
// loop once the call has returned to the page.
std::function<bool()>& heldFrame() {
  static std::function<bool()> frame;
  return frame;
}

void browserFrame() {
  if (!heldFrame()()) emscripten_cancel_main_loop();
}

// clang-format off
EM_JS(int, pageIsOnPhone, (), {
  return matchMedia("(pointer: coarse)").matches && navigator.maxTouchPoints > 0 ? 1 : 0;
});
// clang-format on

}  // namespace

bool isBrowser() { return true; }

void runFrames(const std::function<bool()>& frame) {
  heldFrame() = frame;
  // Never returns: the call stack unwinds to the page without running destructors, so what the
  // frame function uses must live on the heap or outside the callers' frames.
  emscripten_set_main_loop(browserFrame, 0, true);
}

bool isPhone() { return pageIsOnPhone() != 0; }

#else

bool isBrowser() { return false; }

void runFrames(const std::function<bool()>& frame) {
  while (frame()) {
  }
}

bool isPhone() { return false; }

#endif

}  // namespace lh::browser
