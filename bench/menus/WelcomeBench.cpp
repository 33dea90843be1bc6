// The welcome screen's two waits, on the real scenes: from asking for "Welcome" to its first
// drawn frame (the first start's device rating included, as a player meets it), and from the
// "Play" button to the first frame of the drive. Each is run a few times in a fresh profile;
// the median and the worst are printed, with the rating's own time and score.
//   welcome_bench [runs] [--gl]     (default 5 runs headless; --gl renders offscreen with GL)
#include "app/Platform.h"
#include "app/Registration.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/services/GamesService.h"
#include "platform/services/PerformanceRater.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Selectable.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "world/WorldLayers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace lh;
using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void freshProfile(const std::string& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  paths::setDataFolder(folder);
  PreferenceStore::openCurrent(folder + "/prefs.db");
  GamesService::install(std::make_unique<LocalGamesService>());
}

void frame(app::Platform& platform) {
  Engine::instance().frame(kFrameSeconds);
  platform.present();
}

struct Run {
  double welcomeReady = 0;  // ms from asking for the scene to its first frame
  double rating = 0;        // ms the device rating took inside it
  float score = 0;
  double playToDrive = 0;  // ms from the click to the drive's first frame
  int loadingFrames = 0;
};

Run runOnce(app::Platform& platform, const std::string& folder) {
  freshProfile(folder);
  state::Prefs::Player("Bench");  // named: the first frame rates the device
  state::Prefs::FirstRun(false);
  Run run;
  const Clock::time_point asked = Clock::now();
  scenes::load("Welcome");
  frame(platform);
  run.welcomeReady = millisecondsSince(asked);
  if (GameObject* camera = find("Bg/RenderCam")) {
    if (auto* rater = camera->getComponent<PerformanceRater>()) {
      run.rating = rater->Rate().seconds * 1000;
      run.score = rater->Rate().total;
    }
  }
  for (int i = 0; i < 30; ++i) frame(platform);
  GameObject* play = find("UI/Bottom/Play");
  if (!play) return run;
  const Clock::time_point clicked = Clock::now();
  play->getComponent<Button>()->click();
  while (!find("UI/DashBoard") && run.loadingFrames < 600) {
    frame(platform);
    ++run.loadingFrames;
  }
  frame(platform);  // the drive's first frame, drawn
  run.playToDrive = millisecondsSince(clicked);
  Engine::instance().loadScene(std::make_unique<Scene>());
  frame(platform);
  return run;
}

void summary(const char* what, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-34s median %7.1f ms   worst %7.1f ms\n", what, values[values.size() / 2],
              values.back());
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  bool gl = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gl") == 0)
      gl = true;
    else
      runs = std::max(1, std::atoi(argv[i]));
  }
  const std::string folder =
      (std::filesystem::temp_directory_path() / "longhaul-welcome-bench").string();
  freshProfile(folder);
  app::registerAllComponents();
  world::layers::define();
  truck::installDrivingCameraViews();
  app::PlatformSettings settings;
  settings.mode = gl ? app::RunMode::Offscreen : app::RunMode::Headless;
  std::unique_ptr<app::Platform> platform = app::Platform::open(settings);
  if (!platform) return 1;
  std::vector<double> ready, rating, play;
  for (int i = 0; i < runs; ++i) {
    const Run run = runOnce(*platform, folder);
    std::printf(
        "run %d: welcome ready %.1f ms (rating %.0f ms, score %.1f), play to drive "
        "%.1f ms over %d loading frames\n",
        i + 1, run.welcomeReady, run.rating, run.score, run.playToDrive, run.loadingFrames);
    ready.push_back(run.welcomeReady);
    rating.push_back(run.rating);
    play.push_back(run.playToDrive);
  }
  std::printf("%s, %d runs\n", gl ? "GL offscreen 1280x720" : "headless", runs);
  summary("welcome ready (rating included)", ready);
  summary("device rating", rating);
  summary("play to the drive's first frame", play);
  Engine::instance().shutdown();
  return 0;
}
