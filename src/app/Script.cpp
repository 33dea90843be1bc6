#include "app/Script.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace lh::app {
namespace {

constexpr double frameSeconds = 1.0 / 60;
// A scripted finger uses an id no real finger or the mouse takes.
constexpr int scriptFinger = 900;

int framesFor(double seconds) { return std::max(1, int(std::lround(seconds / frameSeconds))); }

bool toNumber(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  return !in.fail() && in.eof() && value >= 0;
}

}  // namespace

Script Script::load(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    Script script;
    script.name_ = file;
    script.loadError_ = file + ": the script cannot be opened";
    return script;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file);
}

Script Script::parse(const std::string& text, const std::string& name) {
  Script script;
  script.name_ = name;
  std::istringstream in(text);
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (const std::size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    Line line{number, {}};
    for (std::string word; words >> word;) line.words.push_back(word);
    if (!line.words.empty()) script.lines_.push_back(std::move(line));
  }
  return script;
}

ScriptResult Script::run(const ScriptHooks& hooks) const {
  if (!loadError_.empty()) return {false, loadError_};
  const auto play = [&](int frames) {
    for (int i = 0; i < frames && !Engine::instance().quitRequested(); ++i) hooks.frame();
  };
  for (const Line& line : lines_) {
    const std::string where = name_ + ":" + std::to_string(line.number) + ": ";
    const std::string& command = line.words[0];
    const auto argument = [&](std::size_t i) {
      return i < line.words.size() ? line.words[i] : std::string();
    };
    // Object names may hold blanks: a path runs from the second word to the last one (or the
    // one before the last, when a number ends the command).
    const auto pathUntil = [&](std::size_t end) {
      std::string path;
      for (std::size_t i = 1; i < end && i < line.words.size(); ++i)
        path += (i > 1 ? " " : "") + line.words[i];
      return path;
    };
    const auto fail = [&](const std::string& problem) {
      return ScriptResult{false, where + problem};
    };
    double amount = 0;
    if (command == "wait" || command == "frames") {
      if (!toNumber(argument(1), amount)) return fail("expected a number after " + command);
      play(command == "wait" ? framesFor(amount) : int(amount));
    } else if (command == "tap" || command == "hold") {
      const bool hold = command == "hold";
      if (hold && (line.words.size() < 3 || !toNumber(line.words.back(), amount)))
        return fail("expected: hold PATH SECONDS");
      const std::string path = pathUntil(hold ? line.words.size() - 1 : line.words.size());
      const std::optional<glm::vec2> at = hooks.locate(path);
      if (!at) return fail("no object " + path + " on screen");
      const glm::vec2 point = *at;
      Input::queue([point] { Input::touchDown(scriptFinger, point); });
      play(hold ? framesFor(amount) : 1);
      Input::queue([point] { Input::touchUp(scriptFinger, point); });
      play(1);
    } else if (command == "key") {
      if (argument(1).empty() || !toNumber(argument(2), amount))
        return fail("expected: key NAME SECONDS");
      const std::string key = argument(1);
      Input::queue([key] { Input::keyChange(key, true); });
      play(framesFor(amount));
      Input::queue([key] { Input::keyChange(key, false); });
      play(1);
    } else if (command == "screenshot") {
      if (argument(1).empty() || !hooks.screenshot(argument(1)))
        return fail("no screenshot written");
    } else if (command == "print") {
      const std::optional<std::string> value = hooks.savedValue(argument(1));
      if (!value) return fail("no saved value named " + argument(1));
      hooks.print(argument(1) + " = " + *value);
    } else if (command == "set") {
      std::string value;
      for (std::size_t i = 2; i < line.words.size(); ++i)
        value += (i > 2 ? " " : "") + line.words[i];
      if (!hooks.setSavedValue(argument(1), value))
        return fail("cannot set " + argument(1) + " to '" + value + "'");
    } else if (command == "restart") {
      hooks.restart();
    } else if (command == "pause" || command == "resume") {
      Engine::instance().applicationPause(command == "pause");
    } else if (command == "quit") {
      Engine::instance().applicationQuit();
      Engine::instance().requestQuit();
      break;
    } else {
      return fail("unknown command " + command);
    }
  }
  return {};
}

}  // namespace lh::app
