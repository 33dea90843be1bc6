#include "app/Game.h"

#include "app/DriveValues.h"
#include "app/GuardedRun.h"
#include "app/Platform.h"
#include "app/Registration.h"
#include "app/SavedValues.h"
#include "app/SceneValues.h"
#include "app/Script.h"
#include "app/ServiceLinks.h"
#include "platform/content/ContentError.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneListing.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Browser.h"
#include "platform/core/Engine.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/StartupTimeline.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/services/OpenUrl.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "truck/cameras/DrivingCameras.h"
#include "world/WorldLayers.h"
#include "world/WorldTraffic.h"

#include <chrono>
#include <iostream>

namespace lh::app {
namespace {

// Runs without a window advance by a fixed frame time, so the same options give the same run.
constexpr double fixedFrameSeconds = 1.0 / 60;
const char* const firstScene = "Welcome";

// Flushes the saved state to disk when the app goes to the background or quits: a phone may
// kill a backgrounded app without another word.
class StoreSync final : public EngineSystem {
 public:
  StoreSync() { Engine::instance().addSystem(*this); }
  ~StoreSync() override { Engine::instance().removeSystem(*this); }
  void applicationPause(bool paused) override {
    if (paused) PreferenceStore::current().sync();
  }
  void applicationQuit() override { PreferenceStore::current().sync(); }
};

int dumpScene(const std::string& name) {
  try {
    scenes::load(name);
  } catch (const ContentError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  // Flushed before the scene ends: the listing is whole whatever its teardown does.
  std::cout << listObjects(Engine::instance().scene().root()) << std::flush;
  return 0;
}

// Ends the scene while the platform systems and services its onDestroy hooks reach still exist,
// then drops the resource templates: after a run nothing of the game is left for static
// destructors, on every way out of it (an exception included).
class SceneTeardown {
 public:
  SceneTeardown() = default;
  SceneTeardown(const SceneTeardown&) = delete;
  SceneTeardown& operator=(const SceneTeardown&) = delete;
  ~SceneTeardown() {
    try {
      Engine::instance().shutdown();
      resources::releaseUnused();
    } catch (const std::exception& e) {
      log::error(std::string("the scene did not end cleanly: ") + e.what());
    }
  }
};

RunMode modeOf(const Options& options) {
  if (options.headless) return RunMode::Headless;
  return options.screenshotFile.empty() ? RunMode::Window : RunMode::Offscreen;
}

class FrameClock {
 public:
  explicit FrameClock(bool realTime) : realTime_(realTime), last_(Clock::now()) {}
  double next() {
    if (!realTime_) return fixedFrameSeconds;
    const Clock::time_point now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return seconds;
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool realTime_;
  Clock::time_point last_;
};

bool saveScreenshot(Platform& platform, const std::string& file) {
  Image image;
  if (!platform.renderer().readFrame(image)) {
    log::error("no frame to save in " + file + " (headless runs draw nothing)");
    return false;
  }
  return writePng(file, image);
}

// Where a scripted finger presses an object: the middle of a widget as laid out, or a scene
// object's place seen by the main camera.
std::optional<glm::vec2> locate(const std::string& path) {
  GameObject* object = find(path);
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  if (const RectTransform* rect = object->getComponent<RectTransform>()) {
    if (UiSystem* ui = UiSystem::current()) ui->layout();
    const std::array<glm::vec2, 4> corners = rect->screenCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }
  Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  const glm::vec3 point = camera->worldToScreenPoint(object->transform().position());
  if (point.z <= 0) return std::nullopt;
  return glm::vec2(point);
}

std::string sceneOf(const Options& options) {
  return options.scene.empty() ? firstScene : options.scene;
}

int playScript(const Options& options, const Script& script, Platform& platform) {
  ScriptHooks hooks;
  hooks.frame = [&platform] {
    Engine::instance().frame(fixedFrameSeconds);
    platform.present();
  };
  hooks.locate = locate;
  hooks.screenshot = [&platform](const std::string& file) {
    return saveScreenshot(platform, file);
  };
  hooks.savedValue = [](const std::string& name) {
    std::optional<std::string> saved = savedValueText(name);
    return saved ? saved : driveValueText(name);
  };
  hooks.setSavedValue = setSavedValueText;
  hooks.setSceneValue = setSceneValue;
  hooks.sceneValue = sceneValue;
  hooks.restart = [scene = sceneOf(options)] {
    Engine::instance().loadScene(scenes::build(scene));
  };
  hooks.print = [](const std::string& line) { std::cout << line << std::endl; };
  hooks.autodrive = world::autodrive;
  hooks.trafficReport = world::trafficReport;
  const ScriptResult result = script.run(hooks);
  if (!result.ok) std::cerr << result.error << "\n";
  return result.ok ? 0 : 1;
}

int play(const Options& options, const Script* script, Platform& platform) {
  Engine& engine = Engine::instance();
  try {
    std::unique_ptr<Scene> scene = scenes::build(sceneOf(options));
    startup::endPhase("scene content");
    engine.loadScene(std::move(scene));
    startup::endPhase("scene wakes");
  } catch (const ContentError& e) {
    std::cerr << "the game cannot start: " << e.what() << "\n";
    return 1;
  }
  if (script) {
    const int result = playScript(options, *script, platform);
    // In a browser the page stays: the player takes over where the session ends.
    if (!browser::isBrowser() || result != 0 || engine.quitRequested()) {
      if (!engine.quitRequested()) engine.applicationQuit();
      return result;
    }
  }
  const RunMode mode = modeOf(options);
  const int frames = options.frames >= 0 ? options.frames : (mode == RunMode::Window ? -1 : 1);
  const bool presentLast = options.screenshotFile.empty();
  // Copies only, and the platform on the heap: in a browser this call never returns.
  browser::runFrames([&engine, platform = &platform, clock = FrameClock(mode == RunMode::Window),
                      frames, presentLast, frame = 0]() mutable {
    if (engine.quitRequested() || (frames >= 0 && frame >= frames)) return false;
    engine.frame(clock.next());
    ++frame;
    if (frame < frames || frames < 0 || presentLast) platform->present();
    return true;
  });
  int result = 0;
  if (!options.screenshotFile.empty() && !saveScreenshot(platform, options.screenshotFile))
    result = 1;
  if (!engine.quitRequested()) engine.applicationQuit();
  return result;
}

int runSession(const Options& options) {
  if (!options.profileFolder.empty()) paths::setDataFolder(options.profileFolder);
  log::setFile(paths::dataFolder() + "/longhaul.log");
  log::info(version() + " starting, data in " + paths::dataFolder());
  // The script is read and checked first: a mistake in it is told before anything starts.
  std::optional<Script> script;
  if (!options.scriptFile.empty()) {
    script = Script::load(options.scriptFile);
    if (!script->error().empty()) {
      std::cerr << script->error() << "\n";
      return 1;
    }
  }
  PreferenceStore::openCurrent(paths::dataFolder() + "/prefs.db");
  locale::detectFromSystem();
  log::info("numbers are shown for the language '" + locale::language() + "'");
  registerAllComponents();
  world::layers::define();
  truck::installDrivingCameraViews();
  connectGamesService();
  startup::endPhase("program and saved state");
  PlatformSettings settings;
  settings.mode = options.dumpScene.empty() ? modeOf(options) : RunMode::Headless;
  // Runs without a window (tests, scripted sessions, screenshots) name a link instead of
  // starting a browser on the machine.
  if (settings.mode != RunMode::Window) {
    setUrlOpener([](const std::string& url) {
      log::info("link opened: " + url);
      return true;
    });
  }
  if (options.width > 0) settings.width = options.width;
  if (options.height > 0) settings.height = options.height;
  std::unique_ptr<Platform> platform = Platform::open(settings);
  if (!platform) {
    std::cerr
        << "no window with OpenGL 3.3 or GLES 3.0 could be opened; --headless runs without one\n";
    return 1;
  }
  // Made after the platform, so it ends the scene before the platform's systems go.
  const SceneTeardown teardown;
  if (!options.dumpScene.empty()) return dumpScene(options.dumpScene);
  // On the heap: the engine keeps its address, and a browser never unwinds this frame.
  const auto storeSync = std::make_unique<StoreSync>();
  return play(options, script ? &*script : nullptr, *platform);
}

}  // namespace

int run(const Options& options) {
  return guardedRun([&options] { return runSession(options); });
}

}  // namespace lh::app
