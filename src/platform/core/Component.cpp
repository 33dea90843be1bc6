/*
 * Runs a component's life cycle and its coroutines. refresh compares what the owner's state and
 * the enabled flag ask for with live_, and calls awake, onEnable or onDisable to match; leave
 * takes the component out of the scene's live list. Routines start and advance only while the
 * component is live: startRoutine runs the first step and tickRoutines the later ones. A finished
 * slot is emptied at once but erased later, so walks over the list are not disturbed.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace lh {

namespace {
std::uint64_t nextRoutineId = 1;
}

Component::~Component() {
  for (auto& slot : routines_) {
    if (slot->root) slot->root.destroy();
  }
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // An owner outside a scene does not count as live, so nothing wakes yet.
  if (owner_) refresh(owner_->scene() && owner_->activeInHierarchy());
}

void Component::refresh(bool ownerLive) {
  if (isDestroyed() || !owner_) return;
  if (ownerLive && !awoken_) {
    // Set before the call, so a nested refresh does not wake the component twice. A disabled
    // component is woken too; only onEnable waits for the flag.
    awoken_ = true;
    awake();
    // awake may hide or destroy its own object; the nested refresh has then done the work.
    if (isDestroyed() || !owner_->activeInHierarchy()) return;
  }
  const bool wantLive = ownerLive && enabled_ && !owner_->beingDestroyed_;
  if (wantLive == live_) return;
  Scene& scene = *owner_->scene();
  if (wantLive) {
    live_ = true;
    scene.addLive(*this);
    onEnable();
  } else {
    // Cleared first, so onDisable cannot start new routines: startRoutine refuses while this is
    // false.
    live_ = false;
    scene.removeLive(*this);
    stopAllRoutines();
    onDisable();
  }
}

void Component::leave(bool destroying) {
  if (live_) {
    live_ = false;
    owner_->scene()->removeLive(*this);
    stopAllRoutines();
    onDisable();
  }
  // Pairs onDestroy with awake: a component that never woke does not get it.
  if (destroying && awoken_) {
    awoken_ = false;
    onDestroy();
  }
}

std::uint64_t Component::startRoutine(Routine routine, std::string name) {
  if (!routine.valid()) return 0;
  if (!live_) {
    log::warning("routine '" + name + "' not started: " +
                 (owner_ ? owner_->path() : std::string("a detached component")) +
                 " is hidden or disabled");
    return 0;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->root = routine.release();
  slot->name = std::move(name);
  slot->id = nextRoutineId++;
  // The slot lives on the heap, so this reference holds even if the first step starts other
  // routines and the vector grows.
  RoutineSlot& started = *slot;
  const std::uint64_t id = started.id;
  routines_.push_back(std::move(slot));
  resume(started);
  return id;
}

void Component::resume(RoutineSlot& slot) {
  Routine::promise_type& promise = slot.root.promise();
  // Reset before the step, not after, or it would wipe the wait that the step sets.
  promise.wake = {};
  slot.running = true;
  promise.leaf.resume();
  slot.running = false;
  // A stop asked for during the step is carried out here, because a coroutine must be suspended
  // when it is destroyed.
  if (promise.finished || slot.stopRequested) finish(slot);
}

void Component::finish(RoutineSlot& slot) {
  if (slot.root) slot.root.destroy();
  slot.root = {};
}

void Component::stopRoutine(const std::string& name) {
  for (auto& slot : routines_) {
    // Names need not be unique: every routine with this name is stopped.
    if (slot->root && slot->name == name) {
      slot->stopRequested = true;
      if (!slot->running) finish(*slot);
    }
  }
}

void Component::stopRoutine(std::uint64_t id) {
  for (auto& slot : routines_) {
    if (slot->root && slot->id == id) {
      slot->stopRequested = true;
      if (!slot->running) finish(*slot);
    }
  }
}

void Component::stopAllRoutines() {
  for (auto& slot : routines_) {
    if (!slot->root) continue;
    slot->stopRequested = true;
    if (!slot->running) finish(*slot);
  }
  // tickRoutines walks by index, so erasing slots during its walk would shift them; it compacts
  // the list itself afterwards.
  if (!tickingRoutines_) compactRoutines();
}

bool Component::isRoutineRunning(const std::string& name) const {
  return std::any_of(routines_.begin(), routines_.end(), [&](const auto& slot) {
    return slot->root && !slot->stopRequested && slot->name == name;
  });
}

std::size_t Component::runningRoutineCount() const {
  return std::size_t(std::count_if(routines_.begin(), routines_.end(), [](const auto& slot) {
    return slot->root && !slot->stopRequested;
  }));
}

void Component::tickRoutines() {
  if (routines_.empty()) return;
  tickingRoutines_ = true;
  // Routines started during this walk are appended; they already ran their first step.
  const std::size_t count = routines_.size();
  // A step may disable the component, so live_ is checked before each slot.
  for (std::size_t i = 0; i < count && live_; ++i) {
    RoutineSlot& slot = *routines_[i];
    if (slot.root && !slot.running && slot.root.promise().wake.ready()) resume(slot);
  }
  tickingRoutines_ = false;
  compactRoutines();
}

void Component::compactRoutines() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& slot) { return !slot->root && !slot->running; }),
                  routines_.end());
}

}  // namespace lh
