#include "app/Game.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"

namespace lh::app {
namespace {

// Headless runs advance by a fixed frame time so the same options give the same run.
constexpr double headlessFrameSeconds = 1.0 / 60;

int runHeadless(const Options& options) {
  Engine& engine = Engine::instance();
  const int frames = options.frames < 0 ? 1 : options.frames;
  for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.frame(headlessFrameSeconds);
  engine.applicationQuit();
  return 0;
}

}  // namespace

int run(const Options& options) {
  if (!options.profileFolder.empty()) paths::setDataFolder(options.profileFolder);
  log::setFile(paths::dataFolder() + "/longhaul.log");
  log::info(version() + " starting, data in " + paths::dataFolder());
  return runHeadless(options);
}

}  // namespace lh::app
