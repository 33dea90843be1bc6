#pragma once
// A value between minValue and maxValue, shown by a fill rect (and an optional handle) and set
// by dragging along the slider.
#include "platform/ui/Selectable.h"

namespace lh {

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  // Read freely; write through setValue so that listeners hear of it.
  float value = 0.0f;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  // Clamps (and rounds with wholeNumbers); listeners hear the new value when it changed.
  void setValue(float newValue);
  void setValueWithoutNotify(float newValue);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float normalized);

  unsigned pointerEvents() const override {
    return kPointerPress | kPointerDrag | kPointerDragAtOnce;
  }
  void onPointerDown(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;

  void onEnable() override { updateVisuals(); }
  void update() override;

 private:
  float constrained(float raw) const;
  void set(float newValue, bool notify);
  void updateVisuals();
  void moveTo(glm::vec2 screen);
};

}  // namespace lh
