#pragma once
// Typed text on its way to the focused input field. The app feeds SDL's text-input events here
// (feed), and an input field asks for the on-screen keyboard through requestKeyboard, which by
// default starts and stops SDL's text input (the phone keyboard) when SDL video is running.
#include <functional>
#include <string>
#include <string_view>

namespace lh {

class TextInput {
 public:
  // UTF-8 text typed since the last frame (SDL_TEXTINPUT's text).
  static void feed(std::string_view utf8);
  // Takes what was typed so far (the focused input field does, once a frame).
  static std::string take();
  static void requestKeyboard(bool shown);
  static bool keyboardRequested();
  // Replaces what requestKeyboard does (tests, other platforms); null restores the default.
  static void setKeyboardHandler(std::function<void(bool)> handler);
  static void reset();
};

}  // namespace lh
