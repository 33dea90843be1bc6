/*
 * Turns a scene file into a Scene, in one call or spread over frames. Both ways use SceneBuild:
 * its constructor parses and checks the file, buildSlice adds top-level entries under a detached
 * holder, and finish resolves the paths and moves the children into a Scene. The asynchronous way
 * runs these steps from an engine system, which shares its state with the AsyncLoad handles and
 * removes itself after the hand-over or an error.
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ObjectReader.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace lh::scenes {
namespace {

std::string fileOf(const std::string& name) {
  return paths::assetsFolder() + "/scenes/" + name + ".json";
}

// The parsed file and the reader, building top-level entries one slice at a time.
class SceneBuild {
 public:
  explicit SceneBuild(const std::string& sceneName)
      : name_(sceneName),
        file_(fileOf(sceneName)),
        document_(content::readJson(file_)),
        reader_(
            file_,
            [](const std::string& path) -> const GameObject& { return *resources::require(path); }),
        holder_(std::make_unique<GameObject>(sceneName)) {
    if (!document_.is_object() || !document_.contains("objects") ||
        !document_["objects"].is_array()) {
      throw ContentError(file_, "/objects", "expected the scene's \"objects\" array");
    }
  }

  std::size_t total() const { return document_["objects"].size(); }
  std::size_t built() const { return next_; }
  bool finished() const { return next_ >= total(); }

  void buildSlice(std::size_t count) {
    const nlohmann::json& objects = document_["objects"];
    // The end is clamped to the entry count: 40 entries in slices of 16 stop at 16, 32 and 40.
    for (std::size_t end = std::min(total(), next_ + count); next_ < end; ++next_) {
      reader_.buildInto(*holder_, objects[next_], "/objects/" + std::to_string(next_));
    }
  }

  // Call once, after the last slice: a path may name an object from any entry, and the holder is
  // moved away here.
  std::unique_ptr<Scene> finish() {
    reader_.resolveReferences(*holder_);
    auto scene = std::make_unique<Scene>(name_);
    scene->adoptChildrenOf(std::move(holder_));
    return scene;
  }

 private:
  std::string name_;
  // Must stay declared before document_ and reader_: members are initialised in declaration order,
  // and both are built from it.
  std::string file_;
  nlohmann::json document_;
  ObjectReader reader_;
  std::unique_ptr<GameObject> holder_;
  std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<Scene> build(const std::string& name) {
  SceneBuild sceneBuild(name);
  sceneBuild.buildSlice(sceneBuild.total());
  return sceneBuild.finish();
}

void load(const std::string& name) { Engine::instance().loadScene(build(name)); }

struct AsyncLoad::State : EngineSystem {
  std::string name;
  int entriesPerFrame = 16;
  std::unique_ptr<SceneBuild> sceneBuild;
  float progress = 0;
  bool done = false;
  bool handedOver = false;
  std::string error;
  std::shared_ptr<State> keepAlive;  // the engine holds systems by pointer only

  void beginFrame() override {
    if (done || handedOver || !error.empty()) return;
    try {
      // One step a frame: parse, then slices, then the hand-over. 40 entries at 16 a frame take
      // five frames.
      if (!sceneBuild) {
        sceneBuild = std::make_unique<SceneBuild>(name);
      } else if (!sceneBuild->finished()) {
        // At least one entry a frame, or a count of zero would never finish.
        sceneBuild->buildSlice(std::size_t(std::max(1, entriesPerFrame)));
      } else {
        Engine::instance().loadScene(sceneBuild->finish());
        handedOver = true;
      }
      // Building is nine tenths of the work; the hand-over is the last tenth.
      if (sceneBuild && !handedOver) {
        // With 16 of 40 entries built this gives 0.36. The max keeps an empty scene from dividing
        // by zero.
        progress = 0.9f * float(sceneBuild->built()) /
                   float(std::max<std::size_t>(1, sceneBuild->total()));
      }
    } catch (const std::exception& e) {
      error = e.what();
      log::error("scene '" + name + "' not loaded: " + error);
    }
  }

  // Ending here, after every other phase of the frame, is what lets end() free this system.
  void endFrame() override {
    if (handedOver || !error.empty()) end();
  }

  void end() {
    progress = error.empty() ? 1.0f : progress;
    done = true;
    Engine::instance().removeSystem(*this);
    // Must come last: it may drop the final pointer to this state and delete it.
    keepAlive.reset();
  }
};

float AsyncLoad::progress() const { return state_->progress; }
// Also true after a failed load, so look at error() to tell the two apart.
bool AsyncLoad::isDone() const { return state_->done; }
const std::string& AsyncLoad::error() const { return state_->error; }

AsyncLoad loadAsync(const std::string& name, int entriesPerFrame) {
  auto state = std::make_shared<AsyncLoad::State>();
  state->name = name;
  state->entriesPerFrame = entriesPerFrame;
  // The state holds itself, so loading goes on even if the caller drops the handle; end() breaks
  // the cycle.
  state->keepAlive = state;
  Engine::instance().addSystem(*state);
  return AsyncLoad(state);
}

}  // namespace lh::scenes
