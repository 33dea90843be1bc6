/*
 * Keeps one process-wide record of the player's input, which the feeding calls write and the query
 * calls read. Each frame starts with beginFrame, which drops finished touches, clears the
 * per-frame flags and deltas, and then runs the queued feeds; events fed afterwards add to that
 * frame. Held state such as a key being down carries over until an event changes it. While the
 * mouse acts as a touch, left-button events are passed on to the same touch functions that real
 * fingers use.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace lh {
namespace {

// Turns a level into edges. A repeated down sets nothing new, while a press and release within one
// frame leave both pressed and released true with down false, so a quick tap still shows.
struct ButtonState {
  bool down = false, pressed = false, released = false;
  void change(bool isDown) {
    if (isDown && !down) pressed = true;
    if (!isDown && down) released = true;
    down = isDown;
  }
  void newFrame() { pressed = released = false; }
};

struct State {
  std::vector<Touch> touches;
  glm::vec2 mousePosition{0}, mouseDelta{0};
  float scroll = 0;
  std::array<ButtonState, 3> mouseButtons;
  // The transparent comparator lets find take a string_view without building a string for each
  // query.
  std::map<std::string, ButtonState, std::less<>> keys;
  std::map<std::string, ButtonState, std::less<>> controllerButtons;
  std::array<float, std::size_t(ControllerAxis::Count)> axes{};
  bool hasSensor = false;
  glm::vec3 sensor{0, 0, -1};
  bool mouseActsAsTouch = true;
  std::vector<std::function<void()>> queued;
};

State state;
constexpr int mouseFinger = 0;

// Finished touches stay listed until the next beginFrame but are skipped here, so the same finger
// can begin a new touch within the frame its last one ended.
Touch* findTouch(int fingerId) {
  for (Touch& t : state.touches) {
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      return &t;
  }
  return nullptr;
}

const ButtonState* lookup(const std::map<std::string, ButtonState, std::less<>>& table,
                          std::string_view name) {
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

// Keys and the left stick tilt an emulated phone: a full tilt is 0.5 g sideways, about what a
// player turns a phone by when steering hard.
glm::vec3 emulatedTilt() {
  float x = state.axes[std::size_t(ControllerAxis::LeftX)];
  const auto held = [](std::string_view name) {
    const ButtonState* b = lookup(state.keys, name);
    return b && b->down;
  };
  if (held("Q")) x -= 1;
  if (held("E")) x += 1;
  // Stick and keys add up before the clamp: a stick at 1 with E held gives 2, clamped to 1 and
  // halved to 0.5. The z below is then -sqrt(0.75), about -0.87, which keeps the vector at a
  // length of 1 g.
  x = std::clamp(x, -1.0f, 1.0f) * 0.5f;
  return {x, 0, -std::sqrt(1 - x * x)};
}

}  // namespace

int Input::touchCount() { return int(state.touches.size()); }
// An index out of range throws; a negative one becomes a huge size_t and throws as well.
const Touch& Input::touch(int index) { return state.touches.at(std::size_t(index)); }
const std::vector<Touch>& Input::touches() { return state.touches; }
glm::vec2 Input::mousePosition() { return state.mousePosition; }
glm::vec2 Input::mouseDelta() { return state.mouseDelta; }
float Input::mouseScroll() { return state.scroll; }

bool Input::mouseButton(int button) {
  return button >= 0 && button < 3 && state.mouseButtons[std::size_t(button)].down;
}
bool Input::mouseButtonDown(int button) {
  return button >= 0 && button < 3 && state.mouseButtons[std::size_t(button)].pressed;
}
bool Input::mouseButtonUp(int button) {
  return button >= 0 && button < 3 && state.mouseButtons[std::size_t(button)].released;
}

bool Input::key(std::string_view name) {
  const ButtonState* b = lookup(state.keys, name);
  return b && b->down;
}
bool Input::keyDown(std::string_view name) {
  const ButtonState* b = lookup(state.keys, name);
  return b && b->pressed;
}
bool Input::keyUp(std::string_view name) {
  const ButtonState* b = lookup(state.keys, name);
  return b && b->released;
}

float Input::axis(ControllerAxis which) { return state.axes[std::size_t(which)]; }
bool Input::controllerButton(std::string_view name) {
  const ButtonState* b = lookup(state.controllerButtons, name);
  return b && b->down;
}

glm::vec3 Input::acceleration() { return state.hasSensor ? state.sensor : emulatedTilt(); }

void Input::beginFrame() {
  // Removal waits until here so that readers get to see the Ended or Canceled phase first.
  std::erase_if(state.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : state.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  state.mouseDelta = {0, 0};
  state.scroll = 0;
  for (ButtonState& b : state.mouseButtons) b.newFrame();
  for (auto& [name, b] : state.keys) b.newFrame();
  for (auto& [name, b] : state.controllerButtons) b.newFrame();
  // The list is moved out before it runs, so a feed that calls queue() adds to the next frame and
  // does not disturb this loop.
  std::vector<std::function<void()>> queued = std::move(state.queued);
  state.queued.clear();
  for (const auto& feed : queued) feed();
}

void Input::queue(std::function<void()> feed) { state.queued.push_back(std::move(feed)); }

void Input::touchDown(int fingerId, glm::vec2 position) {
  if (findTouch(fingerId)) return;
  state.touches.push_back({fingerId, position, {0, 0}, TouchPhase::Began});
}

void Input::touchMove(int fingerId, glm::vec2 position) {
  Touch* t = findTouch(fingerId);
  if (!t) return;
  // Several moves in one frame add up: x going 100, 104, 110 gives a delta of 10. The delta needs
  // the old position, so it comes before the assignment.
  t->deltaPosition += position - t->position;
  t->position = position;
  // A touch that began this frame keeps its Began phase: nobody may miss the start of a press.
  if (t->phase != TouchPhase::Began && t->deltaPosition != glm::vec2(0))
    t->phase = TouchPhase::Moved;
}

void Input::touchUp(int fingerId, glm::vec2 position, bool canceled) {
  Touch* t = findTouch(fingerId);
  if (!t) return;
  t->deltaPosition += position - t->position;
  t->position = position;
  t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Input::mouseMove(glm::vec2 position) {
  state.mouseDelta += position - state.mousePosition;
  state.mousePosition = position;
  if (state.mouseActsAsTouch && state.mouseButtons[0].down) touchMove(mouseFinger, position);
}

void Input::mouseButtonChange(int button, bool down) {
  if (button < 0 || button >= 3) return;
  state.mouseButtons[std::size_t(button)].change(down);
  if (!state.mouseActsAsTouch || button != 0) return;
  if (down) {
    touchDown(mouseFinger, state.mousePosition);
  } else {
    touchUp(mouseFinger, state.mousePosition);
  }
}

void Input::scroll(float amount) { state.scroll += amount; }

void Input::keyChange(std::string_view name, bool down) {
  auto it = state.keys.find(name);
  if (it == state.keys.end()) it = state.keys.emplace(std::string(name), ButtonState{}).first;
  it->second.change(down);
}

void Input::axisChange(ControllerAxis which, float value) {
  // Count doubles as the array's size, so using it as an index would write past the end; callers
  // pass it for an axis they don't know.
  if (which == ControllerAxis::Count) return;
  state.axes[std::size_t(which)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::controllerButtonChange(std::string_view name, bool down) {
  auto it = state.controllerButtons.find(name);
  if (it == state.controllerButtons.end())
    it = state.controllerButtons.emplace(std::string(name), ButtonState{}).first;
  it->second.change(down);
}

void Input::accelerometer(glm::vec3 value) {
  state.hasSensor = true;
  state.sensor = value;
}

void Input::mouseActsAsTouch(bool value) { state.mouseActsAsTouch = value; }

// Also drops queued feeds, forgets the sensor and makes the mouse act as a touch again.
void Input::reset() { state = State{}; }

}  // namespace lh
