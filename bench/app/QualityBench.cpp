// What the three quality presets cost on the same view of the real driving scene: the game's
// scene "Main" at the start city with a coupled trailer and the traffic filled in, seen from the
// driving camera behind the truck (the opening skipped, the sponsor question answered), frozen
// (time scale 0) so every preset draws the same picture. Prints, per preset, the engine quality
// level, the draw calls (shadow pass included), the triangles and the median and 90th percentile
// frame time over 30 frames, side by side. Other settings stay as a player who turned them on has
// them (shadows on, colour grading and bloom on), so only the preset differs.
//   quality_bench [--night] [--shots DIR] [--size WxH]
// Renders offscreen with GL (SDL_VIDEODRIVER=offscreen needs no display). With --shots it writes
// DIR/quality-<preset>-<day|night>.png.
#include "app/Platform.h"
#include "app/Registration.h"
#include "drive/Init.h"
#include "menus/SettingMenuButtons.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/services/ConsentService.h"
#include "platform/store/PreferenceStore.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "world/WorldLayers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace lh;
using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

struct Options {
  bool night = false;
  std::string shots;
  int width = 1280, height = 720;
};

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--night") == 0) {
      options.night = true;
    } else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc) {
      options.shots = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
    }
  }
  return options;
}

void prepareProfile(const Options& options) {
  const std::string folder =
      (std::filesystem::temp_directory_path() / "longhaul-quality-bench").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  paths::setDataFolder(folder);
  PreferenceStore::openCurrent(folder + "/prefs.db");
  using state::Prefs;
  Prefs::FirstRun(false);
  Prefs::Job::JobID(1);
  Prefs::Job::Name("Woods");
  Prefs::IsTrailerContacted(true);
  Prefs::Shadows("On");
  Prefs::ColorGrading(true);
  Prefs::Bloom(true);
  if (auto* consent = dynamic_cast<LocalConsentService*>(&ConsentService::current()))
    consent->answer(true);
  const clock::DateTime today = clock::now();
  Prefs::Time(clock::toTicks({today.year, 6, 21, options.night ? 23 : 11, 0, 0}));
}

struct Measure {
  const char* preset;
  int level = 0;
  FrameStats stats;
  double median = 0, p90 = 0;
};

Measure measure(const char* preset, app::Platform& platform, const Options& options) {
  menus::SettingMenuButtons::SetQuality(std::string("Quality") + preset);
  Engine& engine = Engine::instance();
  for (int i = 0; i < 5; ++i) {
    engine.frame(kFrameSeconds);
    platform.present();
  }
  std::vector<double> times;
  for (int i = 0; i < 30; ++i) {
    const Clock::time_point before = Clock::now();
    engine.frame(kFrameSeconds);
    platform.present();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  std::sort(times.begin(), times.end());
  Measure m{preset, platform.renderer().quality().level, platform.renderer().stats(),
            times[times.size() / 2], times[times.size() * 9 / 10]};
  if (!options.shots.empty()) {
    Image image;
    const std::string file =
        options.shots + "/quality-" + preset + "-" + (options.night ? "night" : "day") + ".png";
    if (platform.renderer().readFrame(image) && writePng(file, image))
      std::printf("wrote %s\n", file.c_str());
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  prepareProfile(options);
  app::registerAllComponents();
  world::layers::define();
  truck::installDrivingCameraViews();
  app::PlatformSettings settings;
  settings.mode = app::RunMode::Offscreen;
  settings.width = options.width;
  settings.height = options.height;
  std::unique_ptr<app::Platform> platform = app::Platform::open(settings);
  if (!platform) return 1;
  Engine& engine = Engine::instance();
  std::unique_ptr<Scene> scene = scenes::build("Main");
  // The scene's development switch: the camera is handed over at once, the engine running.
  if (GameObject* camera = scene->findWithTag("MainCamera"))
    camera->getComponent<drive::Init>()->setMobileButtons = true;
  engine.loadScene(std::move(scene));
  // The traffic fills in, cheaply; then the picture stands still.
  menus::SettingMenuButtons::SetQuality("QualityLow");
  for (int i = 0; i < 240; ++i) {
    engine.frame(kFrameSeconds);
    platform->present();
  }
  Time::timeScale(0.0f);
  std::vector<Measure> rows;
  for (const char* preset : {"Low", "Medium", "High"})
    rows.push_back(measure(preset, *platform, options));
  std::printf("\n%s at %dx%d, the same frozen view\n", options.night ? "night" : "day",
              options.width, options.height);
  std::printf("%-8s %5s %10s %8s %10s %10s %8s\n", "preset", "level", "draw calls", "shadows",
              "triangles", "median ms", "p90 ms");
  for (const Measure& m : rows) {
    std::printf("%-8s %5d %10d %8d %10lld %10.1f %8.1f\n", m.preset, m.level, m.stats.drawCalls,
                m.stats.shadowDrawCalls, static_cast<long long>(m.stats.triangles), m.median,
                m.p90);
  }
  engine.shutdown();
  return 0;
}
