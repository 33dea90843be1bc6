/*
 * Turns anchors, pivot and size delta into a rect in local units plus a local-to-screen matrix,
 * and answers point queries from those two. A parent has to be laid out before its children,
 * because layout takes the parent's rect and matrix as input; setRoot provides both at the top.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include <cmath>

#include "platform/core/GameObject.h"

namespace lh {

void RectTransform::layout(const UiRect& parentRect, const glm::mat4& parentToScreen) {
  Transform& own = transform();
  const glm::vec2 anchorReference =
      parentRect.min + parentRect.size * (anchorMin + (anchorMax - anchorMin) * pivot);
  glm::vec3 local = own.localPosition();
  // A transform that differs from the last written position was moved from outside, and that move
  // replaces anchoredPosition. The first layout has nothing to compare with, so it skips this.
  if (laidOut_ && glm::vec2(local) != writtenLocalPosition_) {
    anchoredPosition = glm::vec2(local) - anchorReference;
  }
  // With a parent 200 wide, anchors 0.25 to 0.75 and a size delta of 10, the width is 200 * 0.5 +
  // 10 = 110.
  const glm::vec2 size = parentRect.size * (anchorMax - anchorMin) + sizeDelta;
  rect_.size = size;
  rect_.min = -pivot * size;
  writtenLocalPosition_ = anchorReference + anchoredPosition;
  local.x = writtenLocalPosition_.x;
  local.y = writtenLocalPosition_.y;
  own.setLocalPosition(local);

  glm::mat4 placement = glm::translate(glm::mat4(1.0f), glm::vec3(writtenLocalPosition_, 0.0f));
  placement *= glm::mat4_cast(own.localRotation());
  placement = glm::scale(placement, own.localScale());
  localToScreen_ = parentToScreen * placement;
  laidOut_ = true;
}

void RectTransform::setRoot(const UiRect& rect, const glm::mat4& localToScreen) {
  rect_ = rect;
  localToScreen_ = localToScreen;
  laidOut_ = true;
}

bool RectTransform::screenToLocal(glm::vec2 screen, glm::vec2& local) const {
  // Only the x-y part matters: the UI is seen straight on, so z drops out.
  const glm::mat2 linear{glm::vec2(localToScreen_[0]), glm::vec2(localToScreen_[1])};
  const float determinant = glm::determinant(linear);
  if (std::abs(determinant) < 1e-12f) return false;
  local = glm::inverse(linear) * (screen - glm::vec2(localToScreen_[3]));
  return true;
}

std::array<glm::vec2, 4> RectTransform::screenCorners() const {
  const glm::vec2 lo = rect_.min, hi = rect_.max();
  const glm::vec2 local[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  std::array<glm::vec2, 4> corners;
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(localToScreen_ * glm::vec4(local[i], 0, 1));
  return corners;
}

bool RectTransform::containsScreenPoint(glm::vec2 screen) const {
  glm::vec2 local;
  // The order matters: local holds a value only after screenToLocal succeeds.
  return laidOut_ && screenToLocal(screen, local) && rect_.contains(local);
}

}  // namespace lh
