#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the hooks in the frame order
// of the Engine (see Engine.h); a component is "live" while it is enabled and its object is shown
// inside a scene, and only live components get update hooks and run routines.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lh {

class GameObject;
class Transform;
class Scene;
class Collider;    // physics module
struct Collision;  // physics module
class Camera;      // render module
struct CloneMap;

class Component : public Object {
 public:
  Component() = default;
  // Copies are made field by field through the ComponentRegistry (see Instantiate.h).
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled and on an object that is shown in a scene: the component receives update hooks.
  bool isActiveAndEnabled() const { return live_; }

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onApplicationPause(bool) {}
  virtual void onApplicationQuit() {}
  // Called on the components of a camera's object around that camera's rendering.
  virtual void onPreRender(Camera&) {}
  virtual void onPostRender(Camera&) {}

  // Starts a routine: it runs at once up to its first wait. A routine needs a live owner; on a
  // hidden or disabled one it is not started (a warning is logged) and 0 is returned.
  std::uint64_t startRoutine(Routine routine, std::string name = {});
  // Stops every routine started under this name.
  void stopRoutine(const std::string& name);
  void stopRoutine(std::uint64_t id);
  void stopAllRoutines();
  bool isRoutineRunning(const std::string& name) const;
  std::size_t runningRoutineCount() const;

 private:
  friend class GameObject;
  friend class Scene;
  friend void destroy(Component&);
  friend std::unique_ptr<GameObject> cloneTree(const GameObject&, CloneMap&);
  struct RoutineSlot {
    Routine::Handle root;  // empty once finished or stopped
    std::string name;
    std::uint64_t id = 0;
    bool running = false;
    bool stopRequested = false;
  };

  // Brings the lifecycle in line with whether the owner is shown in a scene.
  void refresh(bool ownerLive);
  void leave(bool destroying);
  void tickRoutines();
  void resume(RoutineSlot& slot);
  void finish(RoutineSlot& slot);
  void compactRoutines();

  GameObject* owner_ = nullptr;
  std::size_t liveIndex_ = 0;  // slot in the scene's live list while live
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;
  bool tickingRoutines_ = false;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
};

}  // namespace lh
