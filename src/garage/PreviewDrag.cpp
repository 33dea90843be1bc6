/*
 * Keeps the last position of each dragging pointer and turns their movement into calls on the
 * preview camera: one pointer orbits, two zoom. The wheel is polled separately each frame.
 */
#include "garage/PreviewDrag.h"

#include "garage/PreviewCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

#include <glm/geometric.hpp>

namespace lh::garage {

PreviewCamera* PreviewDrag::camera() {
  // Searched again for as long as no camera is held, so the order in which the two objects appear
  // does not matter.
  if (!orbit) {
    lh::GameObject* object = lh::find("Assets/TruckDetail/Camera");
    orbit = object ? object->getComponent<PreviewCamera>() : nullptr;
  }
  return orbit.get();
}

void PreviewDrag::onBeginDrag(const lh::PointerEvent& event) {
  fingers_[event.pointerId] = event.position;
}

void PreviewDrag::onDrag(const lh::PointerEvent& event) {
  PreviewCamera* view = camera();
  if (!view) return;
  if (fingers_.size() < 2) {
    view->orbitBy(event.delta);
    fingers_[event.pointerId] = event.position;
    return;
  }
  // Two fingers: the change of their distance zooms.
  const auto first = fingers_.begin();
  const auto second = std::next(first);
  // Must be measured before this finger's new position is stored. Fingers going from 100 to 110
  // pixels apart give +10, which brings the camera closer.
  const float before = glm::distance(first->second, second->second);
  fingers_[event.pointerId] = event.position;
  const float after = glm::distance(first->second, second->second);
  view->zoomBy((after - before) * metresPerPinchPixel);
}

void PreviewDrag::onEndDrag(const lh::PointerEvent& event) { fingers_.erase(event.pointerId); }

void PreviewDrag::update() {
  const float notches = lh::Input::mouseScroll();
  if (notches == 0.0f) return;
  if (PreviewCamera* view = camera()) view->zoomBy(notches * view->metresPerNotch);
}

// A finger left in the map would make the next single drag count as a pinch.
void PreviewDrag::onDisable() { fingers_.clear(); }

}  // namespace lh::garage
