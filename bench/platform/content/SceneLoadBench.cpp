// Loading a scene of 10,000 objects from its file, the cost the welcome screen's loading bar hides.
#include "platform/content/SceneLoader.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Paths.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

// Generates a scene file in a temporary assets folder, points the asset path at it, registers
// Marker under the component name the JSON uses, and then times repeated builds of that scene by
// name.
class Marker : public lh::Component {
 public:
  float value = 0;
  lh::Ref<lh::GameObject> next;
};

// 100 districts of 99 objects, each with a component pointing at its neighbour.
void writeLargeScene(const std::string& folder) {
  nlohmann::json objects = nlohmann::json::array();
  for (int d = 0; d < 100; ++d) {
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 99; ++i) {
      children.push_back(
          {{"name", "House" + std::to_string(i)},
           {"transform", {{"position", {i, 0, d}}}},
           {"components",
            {{{"component", "Marker"}, {"value", i}, {"next", "District" + std::to_string(d)}}}}});
    }
    // Each district adds itself to its 99 children, so 100 * (1 + 99) gives the 10,000 objects.
    objects.push_back({{"name", "District" + std::to_string(d)}, {"children", children}});
  }
  // An output stream does not create missing directories, so the folder has to exist before the
  // file is opened.
  std::filesystem::create_directories(folder + "/scenes");
  // The stream is a temporary that closes at the end of this statement, so the whole file is
  // written before the first build.
  std::ofstream(folder + "/scenes/Large.json")
      << nlohmann::json{{"name", "Large"}, {"objects", objects}};
}

void LoadLargeScene(benchmark::State& state) {
  const std::string folder =
      std::filesystem::temp_directory_path().string() + "/longhaul-bench-assets";
  writeLargeScene(folder);
  lh::paths::setAssetsFolder(folder);
  lh::ComponentRegistry::instance()
      .add<Marker>("Marker")
      .field("value", &Marker::value)
      .field("next", &Marker::next);
  for (auto _ : state) {
    // The scene is owned inside the loop, so its destruction is timed along with its loading.
    std::unique_ptr<lh::Scene> scene = lh::scenes::build("Large");
    benchmark::DoNotOptimize(scene.get());
  }
  // A constant, not a count: it has to follow the loop bounds in writeLargeScene.
  state.counters["objects"] = 10000;
}
BENCHMARK(LoadLargeScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
