/*
 * Turns drags, pinches and the wheel into a view of the map. Input only changes m_orbitX, m_orbitY
 * and distance; SetOrbit then clamps them and writes them to the camera rig. It runs last in each
 * update, so input code may overshoot the limits freely. The camera's picture reaches the screen
 * through the RawImage on this object.
 */
#include "menus/OrbitMap.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace lh::menus {

namespace {

bool moving(const lh::Touch& touch) { return touch.phase == lh::TouchPhase::Moved; }

lh::Camera* cameraOf(lh::GameObject* rig) {
  lh::GameObject* eye = rig ? rig->find("MenuNavCam") : nullptr;
  return eye ? eye->getComponent<lh::Camera>() : nullptr;
}

}  // namespace

void OrbitMap::awake() {
  if (!NavCam) NavCam = lh::find(kMenuMapRig);
  distance = 70.0f;
  m_orbitX = 1039.0f;
  m_orbitY = -1065.0f;
  SetOrbit();
  showCameraPicture();
}

void OrbitMap::showCameraPicture() {
  lh::Camera* camera = cameraOf(NavCam.get());
  auto* picture = gameObject().getComponent<lh::RawImage>();
  // The image shares the camera's target texture, so what the camera draws appears here without
  // copying.
  if (camera && picture) picture->texture = camera->targetTexture;
}

void OrbitMap::update() {
  // The mouse's left button arrives as touch 0 on desktop, so dragging pans there too.
  if (clicked) readTouches();
  readWheel();
  SetOrbit();
}

void OrbitMap::pan(const lh::Touch& touch) {
  // Subtracting moves the camera against the drag, so with positive speeds the map follows the
  // finger.
  m_orbitX -= touch.deltaPosition.x * horizontalSpeed * kTouchPanScale;
  m_orbitY -= touch.deltaPosition.y * verticalSpeed * kTouchPanScale;
}

void OrbitMap::readTouches() {
  if (lh::Input::touchCount() == 1) {
    if (moving(lh::Input::touch(0))) pan(lh::Input::touch(0));
  } else if (lh::Input::touchCount() == 2) {
    const lh::Touch& first = lh::Input::touch(0);
    const lh::Touch& second = lh::Input::touch(1);
    if (moving(first) && moving(second)) {
      // Taking off each finger's last movement gives the earlier gap. Fingers spreading from 100
      // to 150 apart give a zoomFactor of -50, which with a positive kPinchScale lowers distance
      // and zooms in.
      const float before = glm::length((first.position - first.deltaPosition) -
                                       (second.position - second.deltaPosition));
      const float now = glm::length(first.position - second.position);
      zoomFactor = before - now;
      distance += zoomFactor * kPinchScale;
    } else if (moving(second)) {
      pan(second);
    } else if (moving(first)) {
      pan(first);
    }
  }
}

void OrbitMap::readWheel() {
  const float wheel = lh::Input::mouseScroll() * kWheelPerNotch;
  if (wheel == 0.0f) return;
  // Only a wheel over the map zooms it; beside it the wheel scrolls the job board's rows. A map
  // never laid out (never drawn) has no beside.
  const auto* rect = gameObject().getComponent<lh::RectTransform>();
  if (rect && rect->laidOut() && !rect->containsScreenPoint(lh::Input::mousePosition())) return;
  zoomFactor = wheel * 10.0f;
  // The sign is opposite to the pinch: here a positive zoomFactor lowers distance, given a
  // positive distanceSpeed.
  distance -= zoomFactor * distanceSpeed;
}

void OrbitMap::SetOrbit() {
  distance = std::clamp(distance, MinD, MaxD);
  // z is the zoom in percent, 0 at MaxD and 100 at MinD, so MaxD must be greater than MinD. The
  // pan limits widen with it: with MinD 20, MaxD 120 and distance 70, z is 50, and x may go down
  // to MinX - 350 and y from MinY - 100 to MaxY + 400.
  const float z = (MaxD - distance) / (MaxD - MinD) * 100.0f;
  m_orbitX = std::clamp(m_orbitX, MinX - 7.0f * z, MaxX);
  m_orbitY = std::clamp(m_orbitY, MinY - 2.0f * z, MaxY + 8.0f * z);
  lh::GameObject* rig = NavCam.get();
  if (!rig) return;
  const float depth = rig->transform().localPosition().z;
  rig->transform().setLocalPosition({m_orbitX, m_orbitY, depth});
  // distance is used as the field of view, so zooming narrows the view while the rig keeps its
  // depth.
  if (lh::Camera* camera = cameraOf(rig)) camera->fieldOfView = distance;
}

}  // namespace lh::menus
