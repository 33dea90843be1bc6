// Cost of making the game's sounds: the whole library (what a start-up that makes every clip
// pays) and the heaviest single clips.
#include <benchmark/benchmark.h>

#include "platform/audio/ClipLibrary.h"

namespace {

void makeWholeLibrary(benchmark::State& state) {
  for (auto _ : state) {
    lh::ClipLibrary library;
    library.makeAll();
    benchmark::DoNotOptimize(library.madeCount());
  }
}
BENCHMARK(makeWholeLibrary)->Unit(benchmark::kMillisecond);

void makeOneClip(benchmark::State& state, const char* name) {
  for (auto _ : state) {
    lh::ClipLibrary library;
    benchmark::DoNotOptimize(library.get(name));
  }
}
BENCHMARK_CAPTURE(makeOneClip, engineIdle, "EngineIdle")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(makeOneClip, engineLoad, "EngineLoad")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(makeOneClip, menuSong, "MenuSong")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(makeOneClip, rain, "Rain")->Unit(benchmark::kMillisecond);

// A cached clip must cost next to nothing: the game asks by name at every play.
void getCachedClip(benchmark::State& state) {
  lh::ClipLibrary library;
  library.get("Horn");
  for (auto _ : state) benchmark::DoNotOptimize(library.get("Horn"));
}
BENCHMARK(getCachedClip);

}  // namespace

BENCHMARK_MAIN();
