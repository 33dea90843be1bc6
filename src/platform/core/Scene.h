#pragma once
// A scene: the tree of objects the engine runs, and the list of live components it calls.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class Scene {
 public:
  explicit Scene(std::string name = "Untitled");
  // Destroys every object (onDisable and onDestroy run) before the scene goes.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  // Invisible holder of the top-level objects; paths start below it.
  GameObject& root() { return *root_; }
  const GameObject& root() const { return *root_; }

  // Creates a shown object at the top level or under `parent`.
  GameObject& createObject(std::string objectName, GameObject* parent = nullptr);
  // Moves a detached tree into the scene (its components wake up).
  GameObject& adopt(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);
  // Moves all children of `holder` to the top level without waking them: a loaded scene wakes
  // once it is the running one (wake()), so every awake finds every object of its scene, and
  // finds it through the engine's running scene.
  void adoptChildrenOf(std::unique_ptr<GameObject> holder);
  // Wakes whatever is asleep: awake and onEnable for every shown component not yet live.
  void wake();

  // Object by path from the top ("UI/DashBoard/Fuel/Radial"); hidden objects are found too.
  GameObject* find(std::string_view path) const { return root_->find(path); }
  // First shown object with this tag, depth first; nullptr when none.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType(bool includeHidden = false) const {
    return root_->getComponentInChildren<T>(includeHidden);
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
    return root_->getComponentsInChildren<T>(includeHidden);
  }

  // Frame phases, called by the Engine in its order.
  void runStarts();
  void runFixedUpdate();
  void runUpdate();
  void runRoutines();
  void runLateUpdate();
  void sendApplicationPause(bool paused);
  void sendApplicationQuit();

  // Calls `visit` for every live component (enabled, on a shown object).
  template <class Visit>
  void forEachLive(Visit&& visit) {
    ++iterating_;
    for (std::size_t i = 0; i < live_.size(); ++i) {
      if (Component* component = live_[i]) visit(*component);
    }
    --iterating_;
    compactLive();
  }
  std::size_t liveCount() const;

 private:
  friend class Component;
  void addLive(Component& component);
  void removeLive(Component& component);
  void compactLive();

  std::string name_;
  std::unique_ptr<GameObject> root_;
  // A component that leaves nulls its own slot (it knows its index), and the holes are closed
  // only once they are as many as the live ones: leaving is constant time, so tearing down a
  // scene of many components stays linear, and the update order stays the order of arrival.
  // Each live component is in this list (it removes itself before it can be freed).
  std::vector<Component*> live_;
  std::size_t liveHoles_ = 0;
  int iterating_ = 0;
  // Components waiting for start(); one that left or went meanwhile reads empty here.
  std::vector<Ref<Component>> pendingStart_;
};

}  // namespace lh
