#pragma once
// The frame loop. One frame runs, in this order:
//   1. systems' beginFrame (input is read here, so everything after sees this frame's touches)
//   2. pending start() calls
//   3. fixed steps, each: fixedUpdate, then systems' fixedStep (physics step, trigger and
//      collision events) — as many as game time owes, capped (see Time)
//   4. update, 5. routines, 6. lateUpdate (cameras follow what update moved)
//   7. systems' render
//   8. end of frame: destroyed objects are freed, a requested scene change takes effect
// Systems are the engine modules that are not components (physics, renderer, audio, input).
#include "platform/core/Scene.h"

#include <memory>
#include <vector>

namespace lh {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void beginFrame() {}
  virtual void fixedStep(float /*seconds*/) {}
  virtual void render() {}
  virtual void endFrame() {}
  // The active scene is about to be replaced: drop everything that belongs to it.
  virtual void sceneUnloading(Scene&) {}
  // The app lifecycle, after the components have heard of it.
  virtual void applicationPause(bool /*paused*/) {}
  virtual void applicationQuit() {}
};

class Engine {
 public:
  static Engine& instance();

  // The scene being run; an empty one until a scene is loaded.
  Scene& scene() { return *scene_; }
  // Replaces the running scene at the end of the current frame (at once outside a frame).
  // The old scene's objects are destroyed with their hooks, then the new one wakes.
  void loadScene(std::unique_ptr<Scene> next);

  // Systems are not owned; they stay registered until removed.
  void addSystem(EngineSystem& system);
  void removeSystem(EngineSystem& system);

  // Runs one frame after `realSeconds` of real time.
  void frame(double realSeconds);

  // App lifecycle: the app went to the background (true) or came back (false), or is quitting.
  // Delivered at once to every live component: phones give only seconds after backgrounding.
  void applicationPause(bool paused);
  void applicationQuit();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Ends the running scene, and one waiting to run, at once, with every onDestroy hook, even
  // when an exception left a frame unfinished. The app calls it while the systems and services
  // those hooks reach still exist: no scene may be left for static destructors after main.
  void shutdown();

  // Back to an empty scene, no systems and fresh time (tests).
  void reset();

 private:
  Engine();
  void applyPendingScene();
  template <class Call>
  void forEachSystem(Call&& call);

  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> pendingScene_;
  std::vector<EngineSystem*> systems_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

// The running scene's object at this path, hidden objects included.
GameObject* find(std::string_view path);

}  // namespace lh
