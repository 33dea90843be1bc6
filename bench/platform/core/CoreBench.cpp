// The engine's own overhead: path lookups, live routines, an empty frame and a scene teardown.
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// 5,000 objects: 50 top-level groups of 10 branches of 10 leaves.
void buildWideScene(lh::Scene& scene) {
  for (int g = 0; g < 50; ++g) {
    lh::GameObject& group = scene.createObject("Group" + std::to_string(g));
    for (int b = 0; b < 9; ++b) {
      lh::GameObject& branch = group.addChild("Branch" + std::to_string(b));
      for (int l = 0; l < 10; ++l) branch.addChild("Leaf" + std::to_string(l));
    }
  }
}

void FindByPath(benchmark::State& state) {
  lh::Scene scene;
  buildWideScene(scene);
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.find("Group49/Branch8/Leaf9"));
  }
}
BENCHMARK(FindByPath);

class Waiter : public lh::Component {
 public:
  lh::Routine loop() {
    while (true) co_await lh::nextFrame();
  }
};

void LiveRoutinesPerFrame(benchmark::State& state) {
  lh::Engine& engine = lh::Engine::instance();
  engine.reset();
  for (int i = 0; i < 1000; ++i) {
    Waiter& waiter = engine.scene().createObject("W").addComponent<Waiter>();
    for (int r = 0; r < 10; ++r) waiter.startRoutine(waiter.loop());
  }
  for (auto _ : state) engine.frame(1.0 / 60);
  state.counters["routines"] = 10000;
  engine.reset();
}
BENCHMARK(LiveRoutinesPerFrame)->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state) {
  lh::Engine& engine = lh::Engine::instance();
  engine.reset();
  for (auto _ : state) engine.frame(1.0 / 60);
}
BENCHMARK(EmptyFrame);

class Idle : public lh::Component {};

// Tearing down a scene of N live components: each leaves the live list on its way out, which
// must stay constant time for the teardown to stay linear (1 s at 40,000 when it was not).
void SceneTeardown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<lh::Scene>();
    for (int i = 0; i < state.range(0); ++i) scene->createObject("O").addComponent<Idle>();
    scene->wake();
    state.ResumeTiming();
    scene.reset();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(SceneTeardown)
    ->RangeMultiplier(4)
    ->Range(2500, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
