// What a heavy shower costs on the GL renderer in the real driving scene "Main" at 1280x720 and
// the High quality level: the whole frame (read back, so the GPU's work counts) dry and in
// rain at full intensity, with the draw calls each spends. Run with SDL_VIDEODRIVER=offscreen
// where there is no display.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Registration.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/PictureRig.h"
#include "platform/store/PreferenceStore.h"
#include "state/Prefs.h"
#include "weather/WeatherKora.h"

namespace {

constexpr int kHighQuality = 5;

// The driving scene on GL with the shower at `intensity` (0: dry) fully eased in.
struct DrivingScene {
  explicit DrivingScene(float intensity) {
    lh::Engine::instance().reset();
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::PreferenceStore::openCurrent(":memory:");
    lh::state::Prefs::FirstRun(false);
    lh::app::registerAllComponents();
    lh::Random::seed(3);
    rig = lh::PictureRig::open({1280, 720}, kHighQuality);
    if (!rig) return;
    physics = std::make_unique<lh::PhysicsSystem>();
    audio = std::make_unique<lh::AudioSystem>(lh::AudioBackendChoice::Null);
    lh::scenes::load("Main");
    frames(2);
    auto* weather = lh::Engine::instance().scene().find("Assets/Weather");
    kora = weather ? weather->getComponent<lh::weather::WeatherKora>() : nullptr;
    if (kora && intensity > 0) {
      kora->intensity = kora->currentIntensity = intensity;
      kora->rainMinute = 0;
      frames(70);  // the next tick starts the shower
      kora->SetRain(intensity);
    }
    frames(30);
  }
  ~DrivingScene() { lh::Engine::instance().reset(); }

  void frames(int count) {
    for (int i = 0; i < count; ++i) lh::Engine::instance().frame(1.0 / 60);
  }

  std::unique_ptr<lh::PictureRig> rig;
  std::unique_ptr<lh::PhysicsSystem> physics;
  std::unique_ptr<lh::AudioSystem> audio;
  lh::weather::WeatherKora* kora = nullptr;
};

void BM_DrivingFrame(benchmark::State& state) {
  const float intensity = float(state.range(0)) / 100.0f;
  DrivingScene scene(intensity);
  if (!scene.rig) {
    state.SkipWithError("no GL context (try SDL_VIDEODRIVER=offscreen)");
    return;
  }
  lh::Renderer& renderer = *scene.rig->renderer;
  lh::Image image;
  for (auto _ : state) {
    lh::Engine::instance().frame(1.0 / 60);
    renderer.readFrame(image);  // waits for the GPU
  }
  const lh::FrameStats& stats = renderer.stats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["rainDrawCalls"] = lh::rainDrawCalls(renderer.settings().rain, renderer.quality());
  state.counters["streaks"] = lh::rainStreakCount(renderer.settings().rain);
  state.counters["triangles"] = double(stats.triangles);
  state.SetLabel(intensity > 0 ? "heavy rain" : "dry");
}
BENCHMARK(BM_DrivingFrame)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
