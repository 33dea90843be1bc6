// Any text, read as a scripted session and played against a stand-in game whose saved values
// are the real ones (in memory): the script is refused with a message naming its line, or it
// plays. A crash, a sanitizer report or an escaped exception is a finding.
#include "app/SavedValues.h"
#include "app/Script.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const char* const scriptName = "fuzz.txt";
// Scripts may ask for days of frames; the stand-in closes the game after this many, which
// ends every later wait at once, so one input stays quick.
constexpr int framesPerInput = 2000;

lh::app::ScriptHooks standIn(int& frames) {
  lh::app::ScriptHooks hooks;
  hooks.frame = [&frames] {
    lh::Input::beginFrame();
    if (++frames >= framesPerInput) lh::Engine::instance().requestQuit();
  };
  // Half the paths are on screen, so presses get played as well as refused.
  hooks.locate = [](const std::string& path) -> std::optional<glm::vec2> {
    if (path.size() % 2) return std::nullopt;
    return glm::vec2(float(path.size()), 10.0f);
  };
  hooks.screenshot = [](const std::string& file) { return file.size() % 2 == 0; };
  hooks.savedValue = lh::app::savedValueText;
  hooks.setSavedValue = lh::app::setSavedValueText;
  hooks.restart = [] {};
  hooks.print = [](const std::string&) {};
  return hooks;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lh::log::setMinimumLevel(lh::log::Level::Error);
  lh::PreferenceStore::openCurrent(":memory:");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const lh::app::Script script = lh::app::Script::parse(text, scriptName);
  // A refusal names the script and the line.
  if (!script.error().empty() && script.error().rfind(std::string(scriptName) + ":", 0) != 0)
    std::abort();
  int frames = 0;
  const lh::app::ScriptResult result = script.run(standIn(frames));
  if (!result.ok && result.error.rfind(std::string(scriptName) + ":", 0) != 0) std::abort();
  lh::Input::reset();
  lh::Engine::instance().reset();
  return 0;
}
