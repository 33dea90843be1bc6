#pragma once
// A scroll view: dragging moves the content rect inside the viewport; let go, it glides on and
// slows by decelerationRate (the share of speed left after one second). Clamped keeps the
// content's edges from leaving the viewport; Elastic lets them stretch and springs back.
// Runs in real time so that menus at time scale 0 still scroll. The mouse wheel over the viewport
// scrolls vertically by scrollSensitivity per notch, inside the content's bounds.
#include "platform/ui/Selectable.h"

namespace lh {

class ScrollRect : public Component, public PointerHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // the object's own rect when empty
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;
  glm::vec2 velocity{0.0f};         // canvas units per second
  float scrollSensitivity = 80.0f;  // canvas units per wheel notch

  bool isDragging() const { return dragging_; }
  // Stops a glide at once.
  void stopMovement() { velocity = glm::vec2(0.0f); }

  unsigned pointerEvents() const override { return kPointerDrag; }
  void onBeginDrag(const PointerEvent& event) override;
  void onDrag(const PointerEvent& event) override;
  void onEndDrag(const PointerEvent& event) override;

  void update() override;
  void onDisable() override;

  // How far the content must move (in its parent's units) to sit inside the viewport bounds.
  glm::vec2 boundsOffset(glm::vec2 anchoredPosition) const;

 private:
  RectTransform* viewRect() const;
  bool pointerInView(glm::vec2 screen, glm::vec2& local) const;
  glm::vec2 axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }
  // Moves the content by the wheel's notches this frame while the mouse is over the view.
  void scrollByWheel();

  bool dragging_ = false;
  glm::vec2 pointerStart_{0}, contentStart_{0}, previousPosition_{0};
  glm::vec2 springVelocity_{0};
};

// Clips the widget's children to its rect (a scissor rect on screen; rotation is ignored).
// Touches outside the rect do not reach the clipped children.
class Mask : public Component {
 public:
  bool showMaskGraphic = true;
};

}  // namespace lh
