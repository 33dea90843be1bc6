/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle rect.
 * Pointer input becomes a 0..1 share of the track, then a value, and goes through set like any
 * other change. update constrains and redraws again each frame to cover fields written directly,
 * without notifying listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace lh {

namespace {
int axisOf(SliderDirection direction) {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0
                                                                                                : 1;
}
bool reversed(SliderDirection direction) {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}
}  // namespace

float Slider::constrained(float raw) const {
  // Ordering the limits allows minValue above maxValue, which std::clamp does not accept; NaN and
  // infinities fall to the lower limit.
  const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  float v = std::isfinite(raw) ? std::clamp(raw, low, high) : low;
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float newValue) { set(newValue, true); }
void Slider::setValueWithoutNotify(float newValue) { set(newValue, false); }

void Slider::set(float newValue, bool notify) {
  const float next = constrained(newValue);
  const bool changed = next != value;
  value = next;
  updateVisuals();
  // Comes last, so listeners find the value stored and the anchors already moved.
  if (changed && notify) onValueChanged.invoke(value);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero; it shows as 0.
  if (maxValue == minValue) return 0.0f;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float normalized) {
  setValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::onPointerDown(const PointerEvent& event) {
  Selectable::onPointerDown(event);
  if (isInteractable()) moveTo(event.position);
}

void Slider::onDrag(const PointerEvent& event) {
  if (isInteractable()) moveTo(event.position);
}

void Slider::moveTo(glm::vec2 screen) {
  // The track is the rect the fill (or handle) moves in: its parent, else the slider itself.
  RectTransform* track = nullptr;
  // The fill's parent takes precedence; the handle is consulted only if the fill yields no track.
  for (RectTransform* moving : {fillRect.get(), handleRect.get()}) {
    if (!track && moving && moving->gameObject().parent())
      track = moving->gameObject().parent()->getComponent<RectTransform>();
  }
  if (!track) track = gameObject().getComponent<RectTransform>();
  glm::vec2 local;
  if (!track || !track->screenToLocal(screen, local)) return;
  const int axis = axisOf(direction);
  const UiRect& rect = track->rect();
  if (rect.size[axis] <= 0.0f) return;
  // On a track 200 wide starting at -100, a local x of 50 gives 150 / 200 = 0.75, or 0.25 when the
  // direction is reversed.
  float t = std::clamp((local[axis] - rect.min[axis]) / rect.size[axis], 0.0f, 1.0f);
  if (reversed(direction)) t = 1.0f - t;
  setNormalizedValue(t);
}

void Slider::update() {
  // A value written straight into the field still gets clamped and shown.
  const float fixed = constrained(value);
  if (fixed != value) value = fixed;
  updateVisuals();
  Selectable::update();
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const int axis = axisOf(direction);
  const bool back = reversed(direction);
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin = glm::vec2(0.0f);
    fill->anchorMax = glm::vec2(1.0f);
    if (back) {
      // A reversed fill grows from the far end: at 0.25 it spans 0.75 to 1.
      fill->anchorMin[axis] = 1.0f - t;
    } else {
      fill->anchorMax[axis] = t;
    }
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin = glm::vec2(0.0f);
    handle->anchorMax = glm::vec2(1.0f);
    // Equal anchors along the axis pin the handle to one point, so its length there comes from
    // sizeDelta alone; across the axis it spans the track.
    handle->anchorMin[axis] = handle->anchorMax[axis] = back ? 1.0f - t : t;
  }
}

}  // namespace lh
