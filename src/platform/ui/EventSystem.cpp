/*
 * Turns the touches of a frame into press, click and drag calls on UI components. process() opens
 * a Pointer when a finger lands, carries it through move() and closes it in end(); begin() looks
 * up the press, click and drag handlers once, and later steps reuse them. Handlers run in the
 * middle of all this and may disable components or change the pointer list, so each stored handler
 * is checked again before a call, and pointers are found again by id where the code goes on after
 * one.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace lh {

namespace {
// Null when the component is gone, inactive or no PointerHandler, so callers test the result at
// the moment of the call instead of trusting what begin() found.
PointerHandler* handlerOf(const Ref<Component>& component) {
  Component* live = component.get();
  return live && live->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(live) : nullptr;
}
}  // namespace

// Inactive components are passed over and the climb goes on, so a disabled button inside a scroll
// view leaves the press to whatever accepts it further up. On one object the first match in
// component order wins.
Component* findPointerHandler(GameObject* start, unsigned events) {
  for (GameObject* at = start; at; at = at->parent()) {
    for (const auto& component : at->components()) {
      if (!component->isActiveAndEnabled()) continue;
      if (auto* handler = dynamic_cast<PointerHandler*>(component.get());
          handler && (handler->pointerEvents() & events))
        return component.get();
    }
  }
  return nullptr;
}

// The shorter side sets the size, so turning the device changes nothing: 1080 pixels give 12.96,
// and the floor of 8 holds for screens under about 667.
float EventSystem::dragThreshold() const {
  // About a millimetre and a half on a phone, never under 8 pixels.
  return std::max(8.0f, 0.012f * static_cast<float>(std::min(Screen::width(), Screen::height())));
}

EventSystem::Pointer* EventSystem::find(int id) {
  for (Pointer& pointer : pointers_) {
    if (pointer.id == id) return &pointer;
  }
  return nullptr;
}

// Casts a fresh ray, so hit is what lies under the pointer now, not what was pressed. Callers must
// update pointer.position first; end() relies on this to decide whether a click counts.
PointerEvent EventSystem::eventFor(const Pointer& pointer, glm::vec2 delta) const {
  PointerEvent event;
  event.pointerId = pointer.id;
  event.position = pointer.position;
  event.delta = delta;
  event.pressPosition = pointer.pressPosition;
  Graphic* hit = ui_.raycast(pointer.position);
  event.hit = hit ? &hit->gameObject() : nullptr;
  return event;
}

void EventSystem::process() {
  // A copy: handlers may feed Input (scripted sessions) while we walk.
  const std::vector<Touch> touches = Input::touches();
  for (const Touch& touch : touches) {
    Pointer* pointer = find(touch.fingerId);
    const bool ending = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (!pointer) {
      // A tap that began and ended within one frame still presses and clicks.
      if (touch.phase != TouchPhase::Began && !ending) continue;
      begin(touch);
      // Looked up anew because begin() has just added it, and a handler called there may have let
      // go of it already.
      pointer = find(touch.fingerId);
    } else {
      move(*pointer, touch);
    }
    if (ending && pointer) end(*pointer, touch, touch.phase == TouchPhase::Canceled);
  }
  // Fingers Input no longer knows of (reset, lost focus) are let go without a click.
  for (std::size_t i = pointers_.size(); i-- > 0;) {
    // Going from the back by index lets end() erase this entry without another being skipped.
    const int id = pointers_[i].id;
    const bool known = std::any_of(touches.begin(), touches.end(),
                                   [id](const Touch& touch) { return touch.fingerId == id; });
    if (!known) {
      Touch lost;
      lost.fingerId = id;
      lost.position = pointers_[i].position;
      lost.phase = TouchPhase::Canceled;
      end(pointers_[i], lost, true);
    }
  }
}

void EventSystem::begin(const Touch& touch) {
  Pointer pointer;
  pointer.id = touch.fingerId;
  pointer.position = pointer.pressPosition = touch.position;
  Graphic* hit = ui_.raycast(touch.position);
  GameObject* target = hit ? &hit->gameObject() : nullptr;
  // Kept for the whole life of the pointer, so a finger that slides off a widget still counts as
  // over the UI in isPointerOverUi().
  pointer.overUi = hit != nullptr;
  // Runs before the press is delivered, so a text field losing focus has sent its onEndEdit by the
  // time the pressed widget reacts.
  InputField::pointerPressedOn(target);
  pointer.press = findPointerHandler(target, kPointerPress);
  pointer.click = findPointerHandler(target, kPointerClick);
  pointer.drag = findPointerHandler(target, kPointerDrag);
  pointers_.push_back(pointer);
  Pointer& stored = pointers_.back();
  const PointerEvent event = eventFor(stored, glm::vec2(0.0f));
  if (PointerHandler* press = handlerOf(stored.press)) press->onPointerDown(event);
  if (PointerHandler* drag = handlerOf(stored.drag);
      drag && (drag->pointerEvents() & kPointerDragAtOnce)) {
    // A handler that drags at once skips the threshold in move(), and with it the step that takes
    // the press away: press and click stay with their own handlers.
    stored.dragging = true;
    drag->onBeginDrag(event);
  }
}

void EventSystem::move(Pointer& pointer, const Touch& touch) {
  // Measured from the last position, not from the press. With a threshold of 8, two steps of 5
  // pixels start the drag on the second, and onDrag then receives 5, not 10; a handler that needs
  // the rest has pressPosition.
  const glm::vec2 delta = touch.position - pointer.position;
  pointer.position = touch.position;
  PointerHandler* drag = handlerOf(pointer.drag);
  // With no drag handler the distance doesn't matter: the finger may wander and still click if it
  // lifts over the click handler it pressed.
  if (!drag) return;
  if (!pointer.dragging) {
    if (glm::length(touch.position - pointer.pressPosition) < dragThreshold()) return;
    pointer.dragging = true;
    const PointerEvent event = eventFor(pointer, delta);
    drag->onBeginDrag(event);
    // The drag takes the pointer from a different press handler: its press ends unclicked.
    if (pointer.press.get() != pointer.drag.get()) {
      if (PointerHandler* press = handlerOf(pointer.press)) press->onPointerUp(event);
      pointer.press = nullptr;
      // Reached only when press and drag belong to different components; one that handles both
      // keeps its press and can still be clicked after the drag.
      pointer.eligibleForClick = false;
    }
  }
  if (delta != glm::vec2(0.0f)) {
    // Checked again because onBeginDrag may have disabled or removed the handler.
    if (PointerHandler* still = handlerOf(pointer.drag)) still->onDrag(eventFor(pointer, delta));
  }
}

void EventSystem::end(Pointer& pointer, const Touch& touch, bool canceled) {
  // Copied first, since the handlers below may change the list that pointer refers into. The order
  // is fixed: release, then click, then end of drag. A cancelled touch still gets its release and
  // its end of drag, just no click.
  const int id = pointer.id;
  pointer.position = touch.position;
  const PointerEvent event = eventFor(pointer, glm::vec2(0.0f));
  if (PointerHandler* press = handlerOf(pointer.press)) press->onPointerUp(event);
  if (!canceled && pointer.eligibleForClick && pointer.click) {
    // Click only when the finger lifts over the handler it pressed.
    if (findPointerHandler(event.hit, kPointerClick) == pointer.click.get()) {
      if (PointerHandler* click = handlerOf(pointer.click)) click->onPointerClick(event);
    }
  }
  if (Pointer* still = find(id); still && still->dragging) {
    if (PointerHandler* drag = handlerOf(still->drag)) drag->onEndDrag(event);
  }
  // Erasing by id does no harm if a handler has already removed the entry.
  std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
}

void EventSystem::cancelAll() {
  // Each end() removes the entry it was given, so the back is read afresh until none is left.
  while (!pointers_.empty()) {
    Touch lost;
    lost.fingerId = pointers_.back().id;
    lost.position = pointers_.back().position;
    end(pointers_.back(), lost, true);
  }
}

bool EventSystem::isPointerOverUi(int pointerId) const {
  for (const Pointer& pointer : pointers_) {
    if (pointer.id == pointerId) return pointer.overUi || ui_.raycast(pointer.position) != nullptr;
  }
  // A finger that has no Pointer yet is judged by its touch position alone; an id that Input
  // doesn't know either gives false.
  for (const Touch& touch : Input::touches()) {
    if (touch.fingerId == pointerId) return isPointerOverUi(touch.position);
  }
  return false;
}

bool EventSystem::isPointerOverUi(glm::vec2 screen) const { return ui_.raycast(screen) != nullptr; }

}  // namespace lh
