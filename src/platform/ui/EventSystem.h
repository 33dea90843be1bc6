#pragma once
// Routes each touch (the mouse is touch 0) to the topmost widget under it that accepts it.
// A press goes to the nearest press handler above the touched graphic, a click to the nearest
// click handler if the finger lifts over the same one, a drag to the nearest drag handler once
// the finger has moved past the drag threshold (which takes the press away from a button in a
// scroll view, so scrolling a list does not click its rows). Each finger is routed on its own:
// two thumbs hold two buttons.
#include <glm/vec2.hpp>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerHandler.h"

namespace lh {

class UiSystem;

class EventSystem {
 public:
  explicit EventSystem(UiSystem& ui) : ui_(ui) {}

  // Delivers this frame's touches (call after layout, with Input already fed).
  void process();
  // Lets go of every pointer (scene change): presses end without clicks, drags end.
  void cancelAll();

  // True while the pointer's press began on a widget, or when it is over a raycast target now;
  // the camera and other touch-driven controls leave such a pointer alone.
  bool isPointerOverUi(int pointerId) const;
  // Whether a screen point (pixels, bottom left) is over a raycast target.
  bool isPointerOverUi(glm::vec2 screen) const;

  // Pixels a finger must move before a drag starts.
  float dragThreshold() const;

 private:
  struct Pointer {
    int id = 0;
    Ref<Component> press, click, drag;
    glm::vec2 pressPosition{0}, position{0};
    bool dragging = false;
    bool eligibleForClick = true;
    bool overUi = false;
  };

  Pointer* find(int id);
  void begin(const Touch& touch);
  void move(Pointer& pointer, const Touch& touch);
  void end(Pointer& pointer, const Touch& touch, bool canceled);
  PointerEvent eventFor(const Pointer& pointer, glm::vec2 delta) const;

  UiSystem& ui_;
  std::vector<Pointer> pointers_;
};

// The nearest component from `start` up through its parents that is live and handles any of
// the given PointerEvents bits; nullptr when none does.
Component* findPointerHandler(GameObject* start, unsigned events);

}  // namespace lh
