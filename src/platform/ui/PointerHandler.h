#pragma once
// What a component implements to hear touches and the mouse through the EventSystem. A press
// goes to the nearest object, from the touched graphic up through its parents, that handles
// presses; clicks and drags likewise find their own nearest handler. Positions are screen
// pixels from the bottom left (y up), as Input gives them.
#include <glm/vec2.hpp>

namespace lh {

class GameObject;

struct PointerEvent {
  int pointerId = 0;      // the touch's finger id (the mouse is finger 0)
  glm::vec2 position{0};  // now
  glm::vec2 delta{0};     // since the last event of this pointer
  glm::vec2 pressPosition{0};
  GameObject* hit = nullptr;  // the topmost graphic's object under the pointer now (may be null)
};

enum PointerEvents : unsigned {
  kPointerPress = 1u << 0,       // onPointerDown / onPointerUp
  kPointerClick = 1u << 1,       // onPointerClick
  kPointerDrag = 1u << 2,        // onBeginDrag / onDrag / onEndDrag
  kPointerDragAtOnce = 1u << 3,  // with kPointerDrag: dragging starts on the press (sliders)
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Which of the calls below this handler wants (PointerEvents bits).
  virtual unsigned pointerEvents() const = 0;
  virtual void onPointerDown(const PointerEvent&) {}
  // The press ends: the finger lifted, was cancelled, or a drag elsewhere took it over.
  virtual void onPointerUp(const PointerEvent&) {}
  // Pressed and released on this handler without a drag taking the pointer.
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
};

}  // namespace lh
