/*
 * Owns the object tree and drives its live components through the frame phases. Components enter
 * through addLive, which also queues those not yet started, and runStarts empties that queue. Each
 * phase walks the live list by index: a component leaving mid-walk only nulls its slot, one
 * arriving is appended and visited in the same walk, and holes are closed when no walk is running.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace lh {

Scene::Scene(std::string name)
    : name_(std::move(name)), root_(std::make_unique<GameObject>(name_)) {
  root_->setSceneRecursively(this);
}

Scene::~Scene() {
  while (!root_->children().empty()) destroy(*root_->children().back());
  freeDestroyed();
}

GameObject& Scene::createObject(std::string objectName, GameObject* parent) {
  return (parent ? *parent : *root_).addChild(std::move(objectName));
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  return (parent ? *parent : *root_).adoptChild(std::move(object));
}

void Scene::adoptChildrenOf(std::unique_ptr<GameObject> holder) {
  for (auto& child : holder->children_) {
    // Linked by hand rather than through adoptChild, so that nothing wakes until wake() is called.
    child->parent_ = root_.get();
    child->setSceneRecursively(this);
    root_->children_.push_back(std::move(child));
  }
  holder->children_.clear();
}

void Scene::wake() { root_->refreshSubtree(); }

namespace {

void collectTagged(const GameObject& at, std::string_view tag, std::vector<GameObject*>& found,
                   bool firstOnly) {
  for (const auto& child : at.children()) {
    // A hidden object hides its whole subtree from the search.
    if (!child->activeSelf()) continue;
    if (child->compareTag(tag)) {
      found.push_back(child.get());
      if (firstOnly) return;
    }
    collectTagged(*child, tag, found, firstOnly);
    if (firstOnly && !found.empty()) return;
  }
}

}  // namespace

GameObject* Scene::findWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  collectTagged(*root_, tag, found, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> Scene::findGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  collectTagged(*root_, tag, found, false);
  return found;
}

void Scene::addLive(Component& component) {
  component.liveIndex_ = live_.size();
  live_.push_back(&component);
  // A component that comes back after its start is not queued again.
  if (!component.started_) pendingStart_.emplace_back(&component);
}

void Scene::removeLive(Component& component) {
  // The index counts only while its slot still holds this component; otherwise no hole is
  // recorded.
  if (component.liveIndex_ < live_.size() && live_[component.liveIndex_] == &component) {
    live_[component.liveIndex_] = nullptr;
    ++liveHoles_;
  }
  compactLive();
}

void Scene::compactLive() {
  // Indices must hold still during a walk. With 10 slots, 4 holes stay and 5 are closed.
  if (iterating_ > 0 || liveHoles_ == 0 || 2 * liveHoles_ < live_.size()) return;
  std::erase(live_, nullptr);
  for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
  liveHoles_ = 0;
}

std::size_t Scene::liveCount() const { return live_.size() - liveHoles_; }

void Scene::runStarts() {
  // start() may enable further components; they start in this same call. Taking each batch
  // out first keeps the walk safe when a start hides or destroys others.
  while (!pendingStart_.empty()) {
    std::vector<Ref<Component>> batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (Ref<Component>& component : batch) {
      // Skips those destroyed, already started or no longer live; one that left unstarted is
      // queued again by addLive when it returns.
      if (!component || component->started_ || !component->live_) continue;
      // Set before the call, so a component re-enabled within its own start() is not queued twice.
      component->started_ = true;
      component->start();
    }
  }
}

void Scene::runFixedUpdate() {
  forEachLive([](Component& c) {
    // Components that went live after runStarts wait for its next call.
    if (c.started_) c.fixedUpdate();
  });
}

void Scene::runUpdate() {
  forEachLive([](Component& c) {
    if (c.started_) c.update();
  });
}

void Scene::runRoutines() {
  // Routines tick even on components that have not started.
  forEachLive([](Component& c) { c.tickRoutines(); });
}

void Scene::runLateUpdate() {
  forEachLive([](Component& c) {
    if (c.started_) c.lateUpdate();
  });
}

void Scene::sendApplicationPause(bool paused) {
  forEachLive([paused](Component& c) { c.onApplicationPause(paused); });
}

void Scene::sendApplicationQuit() {
  forEachLive([](Component& c) { c.onApplicationQuit(); });
}

}  // namespace lh
