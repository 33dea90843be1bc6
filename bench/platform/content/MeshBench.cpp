// Cost of building the procedural meshes the world streams in: a ground tile per map region
// as it loads, and the wheels of every truck, trailer and traffic car.
#include "platform/content/MeshShapes.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void terrainTile(benchmark::State& state) {
  lh::TerrainTileDef def;
  def.tileSize = 128.0f;
  def.resolution = static_cast<int>(state.range(0));
  def.height = lh::makeNoiseHeight({0.0f, 30.0f, 400.0f, 4, 7});
  int tile = 0;
  for (auto _ : state) {
    def.tile = {tile % 16, tile / 16};  // a new place each time, as streaming would ask
    ++tile;
    benchmark::DoNotOptimize(lh::buildTerrainTile(def));
  }
  state.counters["triangles"] = 2.0 * def.resolution * def.resolution;
}
BENCHMARK(terrainTile)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

void wheel(benchmark::State& state) {
  lh::WheelDef def;
  def.treadBlocks = static_cast<int>(state.range(0));
  std::size_t triangles = 0;
  for (auto _ : state) {
    const lh::MeshData mesh = lh::buildWheel(def);
    triangles = mesh.triangleCount();
    benchmark::DoNotOptimize(mesh.positions.data());
  }
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(wheel)->Arg(12)->Arg(20)->Arg(32)->Unit(benchmark::kMicrosecond);

void roadStrip(benchmark::State& state) {
  lh::ExtrusionDef def;
  def.profile = {{-3.5f, 0.0f}, {-3.4f, 0.0f}, {3.4f, 0.0f}, {3.5f, 0.0f}};
  def.path.clear();
  for (int i = 0; i < state.range(0); ++i) {
    const float t = static_cast<float>(i);
    def.path.push_back({{40.0f * std::sin(t * 0.05f), 0.0f, t * 5.0f}});
  }
  for (auto _ : state) benchmark::DoNotOptimize(lh::buildExtrusion(def));
}
BENCHMARK(roadStrip)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
