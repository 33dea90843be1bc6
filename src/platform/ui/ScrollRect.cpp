/*
 * Scrolls by changing the content's anchoredPosition, from drags, the wheel, or glide and spring
 * motion. While a drag runs, its callbacks place the content and update only measures the speed;
 * once it ends, update uses that speed for the glide. Drag, wheel, spring and clamp all take their
 * limits from boundsOffset, which returns the correction to add, not the overshoot.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace lh {

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* view = viewport.get()) return view;
  return gameObject().getComponent<RectTransform>();
}

// Converts rather than tests: a point outside the viewport still gives true. It fails when the
// content has no parent with a usable rect.
bool ScrollRect::pointerInView(glm::vec2 screen, glm::vec2& local) const {
  // The content's parent gives the units its anchored position is in.
  RectTransform* content_ = content.get();
  if (!content_ || !content_->gameObject().parent()) return false;
  RectTransform* parent = content_->gameObject().parent()->getComponent<RectTransform>();
  return parent && parent->screenToLocal(screen, local);
}

void ScrollRect::onBeginDrag(const PointerEvent& event) {
  glm::vec2 local;
  if (!content || !pointerInView(event.position, local)) return;
  dragging_ = true;
  velocity = glm::vec2(0.0f);
  // Both starting points stay fixed for the whole drag, so each onDrag works from the total finger
  // travel and errors do not build up.
  pointerStart_ = local;
  contentStart_ = content->anchoredPosition;
  previousPosition_ = contentStart_;
}

void ScrollRect::onDrag(const PointerEvent& event) {
  glm::vec2 local;
  if (!dragging_ || !content || !pointerInView(event.position, local)) return;
  glm::vec2 position = contentStart_ + (local - pointerStart_) * axes();
  const glm::vec2 offset = boundsOffset(position);
  if (movementType == MovementType::Clamped) {
    position += offset;
  } else if (movementType == MovementType::Elastic) {
    // Past the edge the content follows the finger less and less (a rubber band).
    RectTransform* view = viewRect();
    const glm::vec2 viewSize = view ? view->rect().size : glm::vec2(1.0f);
    for (int axis = 0; axis < 2; ++axis) {
      if (offset[axis] == 0.0f || viewSize[axis] <= 0.0f) continue;
      // The offset points back inside, so its negative is the overshoot. In a 400-unit view, an
      // overshoot of 100 gives (1 - 1 / 1.1375) * 400, about 48; the stretch approaches the view's
      // size but does not pass it.
      const float over = -offset[axis];
      const float rubber = (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize[axis] + 1.0f)) *
                           viewSize[axis] * (over < 0 ? -1.0f : 1.0f);
      position[axis] += offset[axis] + rubber;
    }
  }
  content->anchoredPosition = position;
}

void ScrollRect::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity = glm::vec2(0.0f);
}

// A positive component means move right or up. The result is zero while either rect has not been
// laid out or the view is flat, so nothing is corrected then.
glm::vec2 ScrollRect::boundsOffset(glm::vec2 anchoredPosition) const {
  RectTransform* content_ = content.get();
  RectTransform* view = viewRect();
  if (!content_ || !view || !content_->laidOut() || !view->laidOut()) return glm::vec2(0.0f);
  // The content's rect in the viewport's units, as it would be at the given position.
  const glm::vec2 shift = anchoredPosition - content_->anchoredPosition;
  const auto corners = content_->screenCorners();
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (glm::vec2 corner : corners) {
    glm::vec2 local;
    if (!view->screenToLocal(corner, local)) return glm::vec2(0.0f);
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  lo += shift;
  hi += shift;
  const UiRect& bounds = view->rect();
  glm::vec2 offset(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float size = hi[axis] - lo[axis], viewSize = bounds.size[axis];
    if (size <= viewSize) {
      // Content smaller than the view rests against its top (y) or left (x) edge.
      offset[axis] = axis == 1 ? bounds.max().y - hi.y : bounds.min.x - lo.x;
    } else if (lo[axis] > bounds.min[axis]) {
      // A gap at the low edge: content starting at 20 in a view starting at 0 gives -20. Content
      // larger than the view cannot have a gap at both edges, so one branch is enough.
      offset[axis] = bounds.min[axis] - lo[axis];
    } else if (hi[axis] < bounds.max()[axis]) {
      offset[axis] = bounds.max()[axis] - hi[axis];
    }
  }
  // A locked axis reports no correction, so it is never pulled into place.
  return offset * axes();
}

void ScrollRect::scrollByWheel() {
  const float notches = Input::mouseScroll();
  RectTransform* view = viewRect();
  if (notches == 0.0f || !vertical || dragging_ || !content || !view ||
      !view->containsScreenPoint(Input::mousePosition()))
    return;
  // A notch away from the player shows what lies above, as a page does.
  glm::vec2 position = content->anchoredPosition - glm::vec2(0.0f, notches * scrollSensitivity);
  // Applied for every movement type, so the wheel does not stretch an Elastic view.
  position += boundsOffset(position);
  content->anchoredPosition = position;
  velocity = glm::vec2(0.0f);
}

void ScrollRect::update() {
  scrollByWheel();
  RectTransform* content_ = content.get();
  const float dt = Time::unscaledDeltaTime();
  // The drag speed below divides by dt, so a frame without elapsed time must stop here.
  if (!content_ || dt <= 0.0f) return;
  glm::vec2 position = content_->anchoredPosition;
  if (dragging_) {
    // The glide speed is the drag's recent speed, smoothed over about a tenth of a second.
    const glm::vec2 dragVelocity = (position - previousPosition_) / dt;
    // At dt 0.02 the speed moves 20% of the way to the newest sample. A finger held still before
    // lifting thus drains the glide; the cap stops long frames from overshooting the sample.
    velocity += (dragVelocity - velocity) * std::min(1.0f, dt * 10.0f);
    previousPosition_ = position;
    return;
  }
  const glm::vec2 offset = boundsOffset(position);
  for (int axis = 0; axis < 2; ++axis) {
    if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
      // Critically damped spring back to the edge within about `elasticity` seconds.
      const float omega = 2.0f / std::max(elasticity, 0.01f);
      const float x = -offset[axis];
      // This is the exact solution of the spring over dt, not a small-step estimate, so long
      // frames stay stable. With elasticity 0.1 omega is 20; from rest at 100 past the edge, dt
      // 0.02 gives (100 + 40) * exp(-0.4), about 94.
      const float temp = (springVelocity_[axis] + omega * x) * dt;
      const float decay = std::exp(-omega * dt);
      springVelocity_[axis] = (springVelocity_[axis] - omega * temp) * decay;
      const float nextX = (x + temp) * decay;
      position[axis] += nextX - x;
      velocity[axis] = 0.0f;
      // Within half a unit it lands exactly on the edge, since the decay alone would only creep
      // closer.
      if (std::abs(nextX) < 0.5f) position[axis] += -nextX, springVelocity_[axis] = 0.0f;
    } else if (inertia) {
      // Raising the rate to dt makes the slowdown independent of frame rate: two half steps
      // multiply to the same factor as one whole step.
      velocity[axis] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
      if (std::abs(velocity[axis]) < 1.0f) velocity[axis] = 0.0f;
      position[axis] += velocity[axis] * dt;
      springVelocity_[axis] = 0.0f;
    } else {
      velocity[axis] = 0.0f;
    }
  }
  if (movementType == MovementType::Clamped) {
    const glm::vec2 clamp = boundsOffset(position);
    position += clamp;
    for (int axis = 0; axis < 2; ++axis) {
      // Drops the speed on an axis that hit its edge, so the glide ends there.
      if (clamp[axis] != 0.0f) velocity[axis] = 0.0f;
    }
  }
  content_->anchoredPosition = position;
}

}  // namespace lh
