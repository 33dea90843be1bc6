/*
 * Tracks which pointers hold a control and tints its target graphic to match. pressedBy_ is the
 * shared state: presses, releases, loss of interactivity and disabling all change it, and
 * pressChanged runs only when it turns from empty to filled or back. HoldButton builds its events
 * on that call, while Button reacts to clicks alone.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"

namespace lh {

bool Selectable::isInteractable() const {
  if (!interactable) return false;
  // The walk starts at the control's own object; a disabled CanvasGroup blocks nothing.
  for (const GameObject* at = &gameObject(); at; at = at->parent()) {
    if (const CanvasGroup* group = at->getComponent<CanvasGroup>();
        group && group->enabled() && !group->interactable)
      return false;
  }
  return true;
}

SelectionState Selectable::state() const {
  if (!isInteractable()) return SelectionState::Disabled;
  return isPressed() ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::onPointerDown(const PointerEvent& event) {
  if (std::find(pressedBy_.begin(), pressedBy_.end(), event.pointerId) != pressedBy_.end()) return;
  if (!isInteractable()) return;
  pressedBy_.push_back(event.pointerId);
  if (pressedBy_.size() == 1) pressChanged();
}

void Selectable::onPointerUp(const PointerEvent& event) {
  const auto before = pressedBy_.size();
  std::erase(pressedBy_, event.pointerId);
  if (before > 0 && pressedBy_.empty()) pressChanged();
}

void Selectable::awake() {
  if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
}

void Selectable::update() {
  // A control made inert while pressed lets go, as if the fingers lifted.
  if (!pressedBy_.empty() && !isInteractable()) {
    // The list is cleared before the call because HoldButton::pressChanged reads it to choose
    // between onDown and onUp.
    pressedBy_.clear();
    pressChanged();
  }
  // The first update after being shown sets the colour at once, so no fade from an old state is
  // seen.
  applyTint(!tintStarted_);
  tintStarted_ = true;
}

void Selectable::onDisable() {
  const bool wasPressed = !pressedBy_.empty();
  pressedBy_.clear();
  if (wasPressed) pressChanged();
  tintStarted_ = false;
  applyTint(true);
}

void Selectable::applyTint(bool instant) {
  Graphic* graphic = targetGraphic.get();
  if (!graphic) return;
  glm::vec4 target = normalColor;
  switch (state()) {
    case SelectionState::Pressed:
      target = pressedColor;
      break;
    case SelectionState::Disabled:
      target = disabledColor;
      break;
    case SelectionState::Normal:
      break;
  }
  target = glm::clamp(target * colorMultiplier, glm::vec4(0.0f), glm::vec4(1.0f));
  if (instant || fadeDuration <= 0.0f) {
    graphic->setTint(target);
    return;
  }
  // Each frame covers a share of the remaining gap: with dt 0.02 and a fade of 0.1 that is 20%, so
  // the change slows as it nears the target.
  const float step = std::min(1.0f, Time::unscaledDeltaTime() / fadeDuration);
  graphic->setTint(graphic->tint() + (target - graphic->tint()) * step);
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::click() {
  if (isInteractable() && isActiveAndEnabled()) onClick.invoke();
}

void HoldButton::pressChanged() {
  const bool held = !pressedBy().empty();
  if (held == pressing) return;
  // Set before the events fire, so listeners that ask isHeld get the new state.
  pressing = held;
  if (pressing) {
    onDown.invoke();
  } else {
    onUp.invoke();
  }
}

}  // namespace lh
