/*
 * Keeps the screen settings in one file-local record behind static accessors; setting a value only
 * stores it, so the code that owns the display must read it and act.
 */
#include "platform/core/Screen.h"

#include <algorithm>

namespace lh {
namespace {

struct State {
  int width = 1920;
  int height = 1080;
  int targetFrameRate = 60;
  bool keepAwake = false;
};

State state;

}  // namespace

int Screen::width() { return state.width; }
int Screen::height() { return state.height; }
void Screen::size(int width, int height) {
  // A zero or negative size becomes 1, so dividing by it stays defined.
  state.width = std::max(1, width);
  state.height = std::max(1, height);
}
int Screen::targetFrameRate() { return state.targetFrameRate; }
void Screen::targetFrameRate(int fps) { state.targetFrameRate = fps; }
bool Screen::keepAwake() { return state.keepAwake; }
void Screen::keepAwake(bool value) { state.keepAwake = value; }

}  // namespace lh
