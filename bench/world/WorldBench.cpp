// Building the world, and one frame of the busiest views with the null renderer: draw calls and
// triangles are reported as counters (budget: under 150 draw calls and 300k triangles in the
// busiest driving view at High quality).
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/math/Angles.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "support/Europe.h"
#include "world/World.h"
#include "world/WorldBuilder.h"
#include "world/WorldGround.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace lh::world {

namespace {

struct Headless {
  Headless()
      : renderer(lh::makeNullDevice()), system(renderer, [] { return glm::ivec2(1920, 1080); }) {
    lh::registerRenderComponents(lh::ComponentRegistry::instance());
    registerWorldComponents(lh::ComponentRegistry::instance());
    renderer.setQuality(lh::qualityLevelSettings(5));
  }
  ~Headless() { lh::Engine::instance().reset(); }
  // The engine is emptied before the render system registers with it.
  int emptied = (lh::Engine::instance().reset(), 0);
  lh::Renderer renderer;
  lh::RenderSystem system;
};

void BM_BuildWorld(benchmark::State& state) {
  Headless headless;
  for (auto _ : state) {
    std::vector<lh::GameObject*> old;
    for (const auto& object : lh::Engine::instance().scene().root().children())
      old.push_back(object.get());
    for (lh::GameObject* object : old) lh::destroy(*object);
    lh::freeDestroyed();
    WorldBuildResult result = buildWorld(lh::Engine::instance().scene(), europe());
    benchmark::DoNotOptimize(result.meshes);
    state.counters["meshes"] = double(result.meshes);
    state.counters["triangles"] = double(result.triangles);
  }
}
BENCHMARK(BM_BuildWorld)->Unit(benchmark::kMillisecond)->Iterations(3);

// A view from the cab height in a city yard, looking over the city (`range(0)` picks the city).
void BM_CityViewFrame(benchmark::State& state) {
  Headless headless;
  lh::Scene& scene = lh::Engine::instance().scene();
  buildWorld(scene, europe());
  const World::City& city = europe().cities()[std::size_t(state.range(0))];
  const WorldGround ground(europe());
  lh::GameObject& sun = scene.createObject("Sun");
  sun.transform().setEulerAngles({48, 35, 0});
  sun.addComponent<lh::Light>();
  lh::GameObject& eye = scene.createObject("Camera");
  lh::Camera& camera = eye.addComponent<lh::Camera>();
  camera.farClipPlane = 1500.0f;
  const glm::vec3 from = ground.onRoad(city.truckSpawn.position) + glm::vec3(0, 3.2f, 0);
  eye.transform().setPosition(from);
  eye.transform().setRotation(lh::math::lookRotation(ground.onRoad(city.position) -
                                                     ground.onRoad(city.parkPoint.position)));
  showRegionsAround(scene, from);
  for (auto _ : state) lh::Engine::instance().frame(1.0 / 60.0);
  const lh::FrameStats& stats = headless.renderer.stats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = double(stats.triangles);
  state.SetLabel(city.name);
}
BENCHMARK(BM_CityViewFrame)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace lh::world

BENCHMARK_MAIN();
