/*
 * Keeps a list of camera views and passes the enable, disable and late-update callbacks on to the
 * current one, with a chase view as the fallback. The list is filled by awake, or sooner if an
 * enable or a switch needs it, and the views get Initialize on the first enable; one added after
 * that gets it on the spot. `active_` pairs activation with deactivation hooks, so a switch on a
 * disabled controller moves just the index and the next onEnable activates that view.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace lh {

namespace {

glm::vec3 followPoint(const GameObject& target, glm::vec3 offset, float distance, float height,
                      glm::vec3 heading) {
  glm::vec3 flat{heading.x, 0.0f, heading.z};
  // A heading straight up or down has no horizontal part, and normalising a zero vector gives NaN,
  // so world +Z stands in for it.
  if (glm::length(flat) < 1e-4f) flat = {0.0f, 0.0f, 1.0f};
  flat = glm::normalize(flat);
  // With distance 12, height 4 and offset (0, 1.5, 0), an unrotated target at the origin heading
  // along +Z puts the camera at (0, 5.5, -12).
  return target.transform().transformPoint(offset) - flat * distance +
         glm::vec3(0.0f, height, 0.0f);
}

}  // namespace

// ---- follow view ----

void VehicleFollowView::Reset(GameObject& self, GameObject* target, glm::vec3 targetOffset) {
  if (target == nullptr) return;
  glm::vec3 at = target->transform().transformPoint(targetOffset);
  self.transform().setPosition(
      followPoint(*target, targetOffset, distance, height, target->transform().forward()));
  self.transform().lookAt(at);
}

void VehicleFollowView::Update(GameObject& self, GameObject* target, glm::vec3 targetOffset,
                               float) {
  if (target == nullptr) return;
  // Share of the remaining gap closed this frame: damping 3 at 60 frames per second gives 0.05.
  // The clamp keeps a frame longer than a third of a second from overshooting the wanted point.
  float t = std::clamp(Time::deltaTime() * damping, 0.0f, 1.0f);
  glm::vec3 wanted =
      followPoint(*target, targetOffset, distance, height, target->transform().forward());
  glm::vec3 now = self.transform().position();
  self.transform().setPosition(now + (wanted - now) * t);
  self.transform().lookAt(target->transform().transformPoint(targetOffset));
}

// ---- controller ----

VehicleCamera::ViewFactory& VehicleCamera::viewFactory() {
  static ViewFactory factory;
  return factory;
}

VehicleCameraView& VehicleCamera::addView(std::unique_ptr<VehicleCameraView> view) {
  views_.push_back(std::move(view));
  // `initialized_` runs parallel to `views_` by index, so both must grow together.
  initialized_.push_back(false);
  if (started_) {
    views_.back()->Initialize(gameObject());
    initialized_.back() = true;
  }
  return *views_.back();
}

VehicleCameraView* VehicleCamera::view(int index) const {
  if (index < 0 || index >= int(views_.size())) return nullptr;
  return views_[std::size_t(index)].get();
}

void VehicleCamera::ensureViews() {
  if (!views_.empty()) return;
  if (viewFactory()) {
    for (auto& made : viewFactory()()) {
      if (made) addView(std::move(made));
    }
  }
  if (views_.empty()) addView(std::make_unique<VehicleFollowView>());
}

void VehicleCamera::awake() {
  ensureViews();
  current_ = std::clamp(startView, 0, viewCount() - 1);
}

void VehicleCamera::onEnable() {
  ensureViews();
  if (!started_) {
    started_ = true;
    for (std::size_t i = 0; i < views_.size(); ++i) {
      if (initialized_[i]) continue;
      views_[i]->Initialize(gameObject());
      initialized_[i] = true;
    }
  }
  if (VehicleCameraView* v = currentView()) {
    v->OnActivate(gameObject(), target.get(), targetOffset);
    v->Reset(gameObject(), target.get(), targetOffset);
    active_ = true;
  }
}

void VehicleCamera::onDisable() {
  if (VehicleCameraView* v = currentView(); v && active_) {
    v->OnDeactivate(gameObject(), target.get(), targetOffset);
  }
  active_ = false;
}

void VehicleCamera::switchToView(int index) {
  ensureViews();
  int count = viewCount();
  // The second modulo handles negative indices: with three views, -1 gives 2 and 3 gives 0.
  // ensureViews has left at least one view, so `count` is not zero.
  int next = ((index % count) + count) % count;
  if (!isActiveAndEnabled()) {
    // Remembered for when the controller runs; no hooks for a camera that does not.
    current_ = next;
    return;
  }
  if (VehicleCameraView* old = currentView(); old && active_) {
    old->OnDeactivate(gameObject(), target.get(), targetOffset);
  }
  current_ = next;
  currentView()->OnActivate(gameObject(), target.get(), targetOffset);
  active_ = true;
}

void VehicleCamera::setTarget(GameObject* newTarget) {
  target = newTarget;
  if (VehicleCameraView* v = currentView(); v && isActiveAndEnabled()) {
    v->Reset(gameObject(), target.get(), targetOffset);
  }
}

void VehicleCamera::lateUpdate() {
  if (VehicleCameraView* v = currentView()) v->Update(gameObject(), target.get(), targetOffset, z);
}

}  // namespace lh
