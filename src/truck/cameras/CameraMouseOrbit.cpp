#include "truck/cameras/CameraMouseOrbit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/Prefs.h"
#include "truck/cameras/CameraInput.h"

namespace lh::truck {

using lh::math::clamp01;

namespace {

// Touch pixels are scaled down so a finger turns the view about as far as the mouse would.
constexpr float kTouchScale = 0.065f;
constexpr float kPinchScale = 0.1f;
// From this speed (km/h) a view turned aside swings back behind the truck, at this rate (1/s);
// backing up is slower, so the view turns to face back from a walking pace.
constexpr float kDriftFromSpeed = 8.0f;
constexpr float kReverseDriftFromSpeed = 3.0f;
constexpr float kDriftRate = 0.8f;

float yawOf(const lh::GameObject& object) { return object.transform().eulerAngles().y; }

}  // namespace

void CameraMouseOrbit::SetTrailer() {
  lh::Scene* scene = self_ ? self_->scene() : &lh::Engine::instance().scene();
  lh::GameObject* found = scene ? scene->findWithTag("Trailer") : nullptr;
  if (found && state::Prefs::IsTrailerContacted()) {
    trailer = found;
    isTrailerAttached = true;
    if (auto* component = found->getComponent<lh::VehicleTrailer>()) {
      trailerMinDistance = float(component->MinDistance);
    }
    _distance = trailerMinDistance - trailerMinDistance * 20 / 100;
  } else {
    isTrailerAttached = false;
    _distance = 0;
  }
}

void CameraMouseOrbit::Initialize(lh::GameObject& self) {
  self_ = &self;
  isEditor = developmentEnvironment();
  orjYlimit = minVerticalAngle;
  if (!orbitArea) {
    if (lh::GameObject* area = sceneObject(self, "UI/OrBitArea")) {
      orbitArea = area->getComponent<lh::HoldButton>();
    }
  }
  SetTrailer();
  m_orbitDistance = isTrailerAttached ? distance + _distance : distance;
  m_orbitX = 0, m_orbitY = 15, x = 0, y = 15;
  auto* controller = self.getComponent<lh::VehicleCamera>();
  lh::GameObject* truck = controller ? controller->target.get() : nullptr;
  wantedYawRotationAngle = truck ? yawOf(*truck) : 0;
  _horizontalSpeed = horizontalSpeed * state::Prefs::ResolutionInUse();
  _verticalSpeed = verticalSpeed * state::Prefs::ResolutionInUse();
}

void CameraMouseOrbit::Update(lh::GameObject& self, lh::GameObject* target, glm::vec3, float) {
  if (target == nullptr || !orbit) return;
  const float dt = lh::Time::deltaTime();
  readInput();
  driftBehind(*target, dt);
  applyLimits();
  smooth(dt);
  if (isTrailerAttached) followTrailer(self);
  followDistanceAndPitch(dt);
  followHeading(*target, dt);
  place(self, *target);
}

void CameraMouseOrbit::readInput() {
  // The wheel zooms wherever the pointer is: nobody holds a button down to scroll.
  distance -= lh::Input::mouseScroll() * distanceSpeed;
  if (!held(orbitArea.get())) return;
  if (isEditor) {
    if (lh::Input::mouseButton(0)) {
      m_orbitX += lh::Input::mouseDelta().x * _horizontalSpeed;
      m_orbitY -= lh::Input::mouseDelta().y * _verticalSpeed;
    }
    return;
  }
  if (lh::Input::touchCount() == 1) {
    t = lh::Input::touch(0);
    if (movedThisFrame(t)) orbitWithTouch(t);
  } else if (lh::Input::touchCount() == 2) {
    const lh::Touch& first = lh::Input::touch(0);
    const lh::Touch& second = lh::Input::touch(1);
    const bool firstMoved = movedThisFrame(first);
    const bool secondMoved = movedThisFrame(second);
    if (firstMoved && secondMoved) {
      pinch(first, second);
    } else if (secondMoved) {
      t = second;
      orbitWithTouch(t);
    } else if (firstMoved) {
      t = first;
      orbitWithTouch(t);
    }
  }
}

// Let go while the truck drives, the view swings round the short way to look along the way it
// goes: behind the truck going forward, in front of it looking back past the cab in reverse, so
// a player backing up sees where the rig is going. Parked, it stays where the player turned it.
void CameraMouseOrbit::driftBehind(const lh::GameObject& target, float dt) {
  if (held(orbitArea.get())) return;
  const auto* truck = target.getComponent<lh::VehicleController>();
  if (!truck) return;
  const bool reversing = truck->direction < 0;
  if (truck->speed < (reversing ? kReverseDriftFromSpeed : kDriftFromSpeed)) return;
  const float home = reversing ? 180.0f : 0.0f;
  const float turns = 360 * std::round((m_orbitX - home) / 360);
  m_orbitX -= turns;
  x -= turns;
  m_orbitX += (home - m_orbitX) * clamp01(dt * kDriftRate);
}

void CameraMouseOrbit::orbitWithTouch(const lh::Touch& touch) {
  m_orbitX += touch.deltaPosition.x * _horizontalSpeed * kTouchScale;
  m_orbitY -= touch.deltaPosition.y * _verticalSpeed * kTouchScale;
}

// Spreading the fingers brings the camera nearer.
void CameraMouseOrbit::pinch(const lh::Touch& first, const lh::Touch& second) {
  const glm::vec2 firstBefore = first.position - first.deltaPosition;
  const glm::vec2 secondBefore = second.position - second.deltaPosition;
  const float before = glm::length(firstBefore - secondBefore);
  const float now = glm::length(first.position - second.position);
  distance += (before - now) * kPinchScale;
}

void CameraMouseOrbit::applyLimits() {
  m_orbitY = std::clamp(m_orbitY, minVerticalAngle, std::max(minVerticalAngle, maxVerticalAngle));
  distance = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
}

void CameraMouseOrbit::smooth(float dt) {
  const float k = clamp01(dt * 10);
  x += (m_orbitX - x) * k;
  y += (m_orbitY - y) * k;
}

// Looking along the trailer the camera pulls back by 0.8 x trailerMinDistance; from about 51.4
// degrees off the trailer's axis on it keeps the player's distance alone.
void CameraMouseOrbit::followTrailer(const lh::GameObject& self) {
  if (!trailer) return;
  float c = self.transform().localEulerAngles().y - trailer->transform().localEulerAngles().y;
  if (c > 360 || c < 0) c = std::fmod(std::fabs(c), 360.0f);
  const float a = c > 180 ? 360 - c : c;
  const float d = a / 180 * 350;
  _distance = trailerMinDistance - trailerMinDistance * std::clamp(d, 20.0f, 100.0f) / 100;
}

void CameraMouseOrbit::followDistanceAndPitch(float dt) {
  const float extra = isTrailerAttached ? _distance : 0;
  m_orbitDistance += (distance + extra - m_orbitDistance) * clamp01(distanceDamping * 3 * dt);
  // The farther the camera, the higher its lowest pitch, so it never digs into the road.
  const float lowest = orjYlimit + (distance + extra) * 0.45f;
  minVerticalAngle += (lowest - minVerticalAngle) * clamp01(dt * distanceSpeed * 10);
}

void CameraMouseOrbit::followHeading(const lh::GameObject& target, float dt) {
  float d = yawOf(target) - wantedYawRotationAngle;
  d -= 360 * std::floor(d / 360);
  wantedYawRotationAngle += clamp01(orbitDamping * dt) * (d > 180 ? d - 360 : d);
}

// The camera looks the way it stands from the truck: its angles are smoothed already, and a
// look that trailed its place lost the truck off the screen on a quick swipe.
void CameraMouseOrbit::place(lh::GameObject& self, const lh::GameObject& target) {
  CurrentRotation = lh::math::fromEuler(y, x + wantedYawRotationAngle, 0);
  lh::Transform& camera = self.transform();
  camera.setRotation(CurrentRotation);
  camera.setPosition(target.transform().position() +
                     CurrentRotation * glm::vec3(0, 1.2f, -m_orbitDistance));
}

}  // namespace lh::truck
