/*
 * Holds typed text and the keyboard request in one state shared by the whole process. Text gathers
 * through feed until take empties it, while keyboard requests go to the handler if one is set and
 * to SDL otherwise.
 */
#include "platform/ui/TextInput.h"

#include <SDL.h>

namespace lh {

namespace {
struct State {
  std::string typed;
  bool keyboard = false;
  std::function<void(bool)> handler;
};
State& state() {
  static State s;
  return s;
}

void sdlKeyboard(bool shown) {
  // Without SDL video (headless runs) there is no keyboard to show.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (shown) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}
}  // namespace

void TextInput::feed(std::string_view utf8) { state().typed += utf8; }

std::string TextInput::take() {
  std::string out;
  out.swap(state().typed);
  return out;
}

// Repeated requests end at the first check, so the handler hears changes only. The flag is set
// first, so a handler calling keyboardRequested sees the new value.
void TextInput::requestKeyboard(bool shown) {
  if (state().keyboard == shown) return;
  state().keyboard = shown;
  if (state().handler) {
    state().handler(shown);
  } else {
    sdlKeyboard(shown);
  }
}

bool TextInput::keyboardRequested() { return state().keyboard; }

void TextInput::setKeyboardHandler(std::function<void(bool)> handler) {
  state().handler = std::move(handler);
}

// Drops the handler without telling it that the keyboard is no longer wanted.
void TextInput::reset() {
  state().typed.clear();
  state().keyboard = false;
  state().handler = nullptr;
}

}  // namespace lh
