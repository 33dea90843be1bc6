#pragma once
// The screen the game draws on, as the game sees it: size in pixels, frame-rate wish, sleep.
// The window keeps these up to date; headless runs keep the default 1920 x 1080.
namespace lh {

class Screen {
 public:
  static int width();
  static int height();
  // Set by the window (or tests) when the drawable size changes.
  static void size(int width, int height);

  // Frames per second the game asks for; 0 or less: as fast as the display allows.
  static int targetFrameRate();
  static void targetFrameRate(int fps);

  // Whether the screen must stay on while playing (phones dim otherwise).
  static bool keepAwake();
  static void keepAwake(bool value);
};

}  // namespace lh
