#include "platform/services/NextFrame.h"

#include "platform/core/Engine.h"

#include <vector>

namespace lh {
namespace {

// Runs the work at the start of each frame; made on first use.
class NextFrame final : public EngineSystem {
 public:
  static NextFrame& instance() {
    static NextFrame queue;
    // Joined again on each use: tests reset the engine's systems between cases.
    Engine::instance().addSystem(queue);
    return queue;
  }
  void add(std::function<void()> work) { pending_.push_back(std::move(work)); }
  void beginFrame() override {
    std::vector<std::function<void()>> due = std::move(pending_);
    pending_.clear();
    for (const auto& work : due) work();
  }
  void sceneUnloading(Scene&) override { pending_.clear(); }

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace

void runNextFrame(std::function<void()> work) { NextFrame::instance().add(std::move(work)); }

}  // namespace lh
