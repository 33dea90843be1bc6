#include "platform/core/Engine.h"

#include "platform/core/Time.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lh {

Engine& Engine::instance() {
  static Engine engine;
  return engine;
}

Engine::Engine() : scene_(std::make_unique<Scene>()) {}

void Engine::loadScene(std::unique_ptr<Scene> next) {
  pendingScene_ = std::move(next);
  if (!inFrame_) applyPendingScene();
}

namespace {

// Building a scene (the world above all) frees far more scratch memory than it keeps. glibc
// keeps freed heap pages mapped until asked, so the resident size stayed at its peak.
void returnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace

void Engine::applyPendingScene() {
  if (!pendingScene_) return;
  forEachSystem([this](EngineSystem& system) { system.sceneUnloading(*scene_); });
  // The old scene must be gone before the new one is visible: its onDestroy hooks may still look
  // things up, and must find their own scene.
  scene_.reset();
  scene_ = std::move(pendingScene_);
  scene_->wake();
  returnFreedMemory();
}

void Engine::addSystem(EngineSystem& system) {
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end())
    systems_.push_back(&system);
}

void Engine::removeSystem(EngineSystem& system) { std::erase(systems_, &system); }

template <class Call>
void Engine::forEachSystem(Call&& call) {
  // A system may add or remove systems while it runs (a scene change, a test tearing one down),
  // so the walk goes over a copy and asks before each call whether the system is still
  // registered: a removed one may already be freed.
  const std::vector<EngineSystem*> systems = systems_;
  for (EngineSystem* system : systems) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) call(*system);
  }
}

void Engine::frame(double realSeconds) {
  inFrame_ = true;
  const int fixedSteps = Time::beginFrame(realSeconds);
  forEachSystem([](EngineSystem& system) { system.beginFrame(); });
  scene_->runStarts();
  for (int step = 0; step < fixedSteps; ++step) {
    Time::beginFixedStep();
    scene_->runFixedUpdate();
    forEachSystem([](EngineSystem& system) { system.fixedStep(Time::fixedDeltaTime()); });
    Time::endFixedStep();
    scene_->runStarts();
  }
  scene_->runUpdate();
  scene_->runRoutines();
  scene_->runLateUpdate();
  forEachSystem([](EngineSystem& system) { system.render(); });
  forEachSystem([](EngineSystem& system) { system.endFrame(); });
  freeDestroyed();
  inFrame_ = false;
  applyPendingScene();
}

void Engine::applicationPause(bool paused) {
  scene_->sendApplicationPause(paused);
  forEachSystem([paused](EngineSystem& system) { system.applicationPause(paused); });
}

void Engine::applicationQuit() {
  scene_->sendApplicationQuit();
  forEachSystem([](EngineSystem& system) { system.applicationQuit(); });
}

void Engine::shutdown() {
  inFrame_ = false;
  pendingScene_ = std::make_unique<Scene>();
  applyPendingScene();
  freeDestroyed();
}

void Engine::reset() {
  systems_.clear();
  pendingScene_.reset();
  scene_ = std::make_unique<Scene>();
  freeDestroyed();
  Time::reset();
  quitRequested_ = false;
}

GameObject* find(std::string_view path) { return Engine::instance().scene().find(path); }

}  // namespace lh
