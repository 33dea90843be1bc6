#pragma once
// What the player does this frame: touches, mouse, keys, game controller and tilt.
// Positions are screen pixels from the bottom left (y up), deltas are pixels since last frame.
// On desktop the left mouse button also acts as one touch (finger id 0) so touch-driven controls
// work with a mouse; the tilt is emulated from keys or the controller's left stick.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

class Input {
 public:
  static int touchCount();
  static const Touch& touch(int index);
  static const std::vector<Touch>& touches();

  static glm::vec2 mousePosition();
  static glm::vec2 mouseDelta();
  static float mouseScroll();
  // Buttons 0 left, 1 right, 2 middle.
  static bool mouseButton(int button);
  static bool mouseButtonDown(int button);
  static bool mouseButtonUp(int button);

  // Keys by name: "W", "Left", "Space", "Escape", "Return", "H", ...
  static bool key(std::string_view name);
  static bool keyDown(std::string_view name);
  static bool keyUp(std::string_view name);

  // Controller axes in -1..1 (triggers 0..1) and buttons by SDL's names ("a", "b", "x", "y",
  // "start", ...).
  static float axis(ControllerAxis which);
  static bool controllerButton(std::string_view name);

  // Acceleration in g in device axes: x to the right of the held phone. Flat on a table is
  // (0, 0, -1); tilting the top of a landscape phone right gives a positive x.
  static glm::vec3 acceleration();

  // Feeding, in the order a frame sees it: beginFrame() turns last frame's ends into nothing and
  // moves into stationary, then events arrive. Tests and scripted sessions feed it the same way.
  static void beginFrame();
  static void touchDown(int fingerId, glm::vec2 position);
  static void touchMove(int fingerId, glm::vec2 position);
  static void touchUp(int fingerId, glm::vec2 position, bool canceled = false);
  static void mouseMove(glm::vec2 position);
  static void mouseButtonChange(int button, bool down);
  static void scroll(float amount);
  static void keyChange(std::string_view name, bool down);
  static void axisChange(ControllerAxis which, float value);
  static void controllerButtonChange(std::string_view name, bool down);
  // A real sensor's reading; once set, the desktop emulation stops.
  static void accelerometer(glm::vec3 value);
  // Whether the left mouse button becomes touch 0 (desktop); phones deliver real touches.
  static void mouseActsAsTouch(bool value);
  static void reset();

  // Runs `feed` right after the next beginFrame(): input made up outside the frame loop (scripted
  // sessions) then arrives as that frame's input instead of being aged by it.
  static void queue(std::function<void()> feed);
};

}  // namespace lh
