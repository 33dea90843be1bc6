#pragma once
// Scenes by name: files <assets>/scenes/<Name>.json holding { "name": ..., "objects": [entries] }.
// Loading builds the whole tree detached, resolves object paths, and only then hands the tree to
// a scene, so every awake sees every object of the scene.
#include "platform/core/Engine.h"

#include <memory>
#include <string>

namespace lh::scenes {

// Builds a scene from its file, still asleep: it wakes when the engine runs it. Throws
// ContentError when the file is missing or broken.
std::unique_ptr<Scene> build(const std::string& name);

// Builds and runs it (the running scene ends at the end of the frame, onDestroy for each
// component, and then this one wakes).
void load(const std::string& name);

// A scene built a slice of entries per frame. progress() rises from 0 and reaches 1 on the frame
// the scene starts running. A broken file ends the load with error() set; the old scene keeps
// running.
class AsyncLoad {
 public:
  float progress() const;
  bool isDone() const;
  const std::string& error() const;
  struct State;
  explicit AsyncLoad(std::shared_ptr<State> state) : state_(std::move(state)) {}

 private:
  std::shared_ptr<State> state_;
};

// Starts loading; the engine builds `entriesPerFrame` top-level entries each frame.
AsyncLoad loadAsync(const std::string& name, int entriesPerFrame = 16);

}  // namespace lh::scenes
