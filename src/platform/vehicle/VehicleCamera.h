#pragma once
// The vehicle camera controller on the main camera: a list of views (by index: 0 cab, 1 orbit,
// 2 trackside in the driving scene), one of them active. The controller calls the active view's
// Update every frame after the vehicles have moved, and the views' hooks when they are switched.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {

// One way of showing the vehicle. `self` is the camera's object, `target` the followed object
// (may be null: a view then does nothing), `targetOffset` the point looked at in the target's
// frame, `z` a free value the controls may set.
class VehicleCameraView {
 public:
  virtual ~VehicleCameraView() = default;
  // Once, before the view is first used.
  virtual void Initialize(GameObject& self) { (void)self; }
  // The view becomes the active one.
  virtual void OnActivate(GameObject& self, GameObject* target, glm::vec3 targetOffset) {
    (void)self, (void)target, (void)targetOffset;
  }
  // The controller was given another target (or re-enabled) while this view is active.
  virtual void Reset(GameObject& self, GameObject* target, glm::vec3 targetOffset) {
    (void)self, (void)target, (void)targetOffset;
  }
  // Every frame while active.
  virtual void Update(GameObject& self, GameObject* target, glm::vec3 targetOffset, float z) {
    (void)self, (void)target, (void)targetOffset, (void)z;
  }
  // The view stops being the active one.
  virtual void OnDeactivate(GameObject& self, GameObject* target, glm::vec3 targetOffset) {
    (void)self, (void)target, (void)targetOffset;
  }
};

// A plain chase view: behind and above the target, following its heading with damping. The
// controller falls back on it when the game has given no views, so a truck can be driven.
class VehicleFollowView : public VehicleCameraView {
 public:
  float distance = 12.0f;
  float height = 4.0f;
  float damping = 3.0f;  // per second

  void Reset(GameObject& self, GameObject* target, glm::vec3 targetOffset) override;
  void Update(GameObject& self, GameObject* target, glm::vec3 targetOffset, float z) override;
};

class VehicleCamera : public Component {
 public:
  Ref<GameObject> target;  // the followed vehicle
  glm::vec3 targetOffset{0.0f, 1.5f, 0.0f};
  float z = 0.0f;     // handed to the views' Update
  int startView = 1;  // view made active on the first enable

  // The game's views, made once per controller (when unset: a single VehicleFollowView).
  using ViewFactory = std::function<std::vector<std::unique_ptr<VehicleCameraView>>()>;
  static ViewFactory& viewFactory();

  // Adds a view at the end; it is initialised at once if the controller already runs.
  VehicleCameraView& addView(std::unique_ptr<VehicleCameraView> view);
  int viewCount() const { return int(views_.size()); }
  int viewIndex() const { return current_; }
  VehicleCameraView* view(int index) const;
  template <class T>
  T* viewAs(int index) const {
    return dynamic_cast<T*>(view(index));
  }
  VehicleCameraView* currentView() const { return view(current_); }
  // Makes the view at `index` active (wrapping past the ends); the old one hears its deactivation
  // hook, the new one its activation hook.
  void switchToView(int index);
  void nextView() { switchToView(current_ + 1); }
  // Follows another vehicle from now on; the active view is reset to it.
  void setTarget(GameObject* newTarget);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  void ensureViews();
  std::vector<std::unique_ptr<VehicleCameraView>> views_;
  std::vector<bool> initialized_;
  int current_ = 0;
  bool active_ = false;   // the current view has had its activation hook
  bool started_ = false;  // views initialised
};

}  // namespace lh
