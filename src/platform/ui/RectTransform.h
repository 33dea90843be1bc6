#pragma once
// The layout rectangle of a UI object. The rect is placed in its parent's rect by anchors (points
// of the parent rect, 0..1), a pivot (the point of its own rect that the position names), an
// anchored position (the pivot's offset from the anchor reference point) and a size delta (the
// size beyond what the anchors span). Scale and rotation come from the object's transform, so
// "scale to zero" and "turn 180 degrees about z" work on widgets as on any object.
//
// Positions are in canvas units (reference pixels, y up). The UiSystem lays rects out each frame;
// the results below are those of the last layout.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

#include "platform/core/Component.h"

namespace lh {

struct UiRect {
  glm::vec2 min{0};
  glm::vec2 size{0};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool contains(glm::vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
           point.y <= min.y + size.y;
  }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Own rect in local units around the pivot: min = -pivot * size.
  const UiRect& rect() const { return rect_; }
  // Local (canvas units, pivot at 0) to screen pixels (from the bottom left, y up).
  const glm::mat4& localToScreen() const { return localToScreen_; }
  // Screen pixel (bottom left, y up) to this rect's local units; false when the rect is flat
  // (scaled to zero), which no point can hit.
  bool screenToLocal(glm::vec2 screen, glm::vec2& local) const;
  // Corners in screen pixels: bottom left, top left, top right, bottom right.
  std::array<glm::vec2, 4> screenCorners() const;
  // Whether a screen point lies inside the rect as laid out.
  bool containsScreenPoint(glm::vec2 screen) const;
  // Whether a layout has placed this rect since it was created or shown.
  bool laidOut() const { return laidOut_; }

  // Places the rect inside a parent rect whose local-to-screen matrix is given (UiSystem).
  // Moves made through the transform's local position since the last layout are taken into the
  // anchored position first, so either way of moving a widget holds.
  void layout(const UiRect& parentRect, const glm::mat4& parentToScreen);
  // Sets the rect outright (the root of a canvas).
  void setRoot(const UiRect& rect, const glm::mat4& localToScreen);

 private:
  UiRect rect_;
  glm::mat4 localToScreen_{1.0f};
  glm::vec2 writtenLocalPosition_{0.0f};
  bool laidOut_ = false;
};

}  // namespace lh
