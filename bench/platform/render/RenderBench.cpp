// A scene of 3,000 boxes spread over a 2 km square seen by a camera near the ground: the cost of
// culling and packet building (null device), and of a whole GL frame where a context exists.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <random>

#include "platform/render/DebugMeshes.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace {

void fill(lh::Renderer& renderer, int count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1000.0f, 1000.0f);
  lh::MeshHandle box = renderer.createMesh(lh::debugmesh::box({4, 4, 4}));
  lh::MaterialHandle materials[4];
  for (int i = 0; i < 4; ++i) {
    lh::MaterialDesc desc;
    desc.setColor("_Color", {0.3f + 0.2f * i, 0.5f, 0.8f - 0.15f * i, 1});
    materials[i] = renderer.createMaterial(desc);
  }
  for (int i = 0; i < count; ++i) {
    glm::mat4 world(1.0f);
    world[3] = glm::vec4(spread(random), 2.0f, spread(random), 1.0f);
    renderer.createDrawItem({box, materials[i % 4], world, i % 8});
  }
  lh::CameraDesc camera;
  camera.position = {0, 3, -200};
  camera.farClip = 800.0f;
  camera.cullingMask = 0x7F;  // one layer in eight is not seen
  renderer.createCamera(camera);
  renderer.settings().fog = true;
}

void report(benchmark::State& state, const lh::Renderer& renderer) {
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["culledByFrustum"] = renderer.stats().culledByFrustum;
  state.counters["culledByLayer"] = renderer.stats().culledByLayer;
}

void headlessFrame(benchmark::State& state) {
  lh::Renderer renderer(lh::makeNullDevice());
  renderer.setQuality(lh::qualityLevelSettings(4));
  fill(renderer, 3000);
  renderer.renderFrame({1280, 720});  // first use builds the packets' storage
  for (auto _ : state) renderer.renderFrame({1280, 720});
  report(state, renderer);
}
BENCHMARK(headlessFrame)->Unit(benchmark::kMicrosecond);

void glFrame(benchmark::State& state) {
  lh::WindowDesc desc;
  desc.width = 1280;
  desc.height = 720;
  desc.vsync = false;
  auto window = lh::Window::open(desc);
  auto device = window ? lh::makeGlDevice(*window) : nullptr;
  if (!device) {
    state.SkipWithError("no GL context (try SDL_VIDEODRIVER=offscreen)");
    return;
  }
  {
    lh::Renderer renderer(std::move(device));
    renderer.setQuality(lh::qualityLevelSettings(static_cast<int>(state.range(0))));
    fill(renderer, 3000);
    lh::Image image;
    // Shaders, buffers and the shadow map are made on first use: steady frames are measured.
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
      renderer.renderFrame(window->drawableSize());
      renderer.readFrame(image);
    }
    for (auto _ : state) {
      renderer.renderFrame(window->drawableSize());
      renderer.readFrame(image);  // waits for the GPU, so the time is the whole frame
    }
    report(state, renderer);
  }
}
BENCHMARK(glFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
