/*
 * Turns a text script into a list of commands and plays them against the running game. load hands
 * a file's bytes to parse, which splits each line into words and lets read or readGesture fill a
 * Command; the first bad line yields a Script that holds an error and no commands. run then
 * performs the commands in order: touches, keys and the wheel go through Input::queue, time passes
 * by calling the frame hook, and other effects go through the remaining hooks, TextInput or the
 * Engine. Problems travel as strings, an empty one meaning success.
 */
#include "app/Script.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/TextInput.h"

#include <glm/common.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>

namespace lh::app {
namespace {

constexpr int framesPerSecond = 60;
// A day of play: longer is a typing mistake, and the bound keeps frame counts inside an int.
constexpr double maxSeconds = 24 * 3600;
constexpr int maxFrames = int(maxSeconds) * framesPerSecond;
// A scripted finger uses an id no real finger or the mouse takes.
constexpr int scriptFinger = 900;

// Joins the words from `from` up to but not including `end` with single blanks, so a run of blanks
// in the script line comes back as one. An end past the list is allowed.
std::string join(const std::vector<std::string>& words, std::size_t from, std::size_t end) {
  std::string text;
  for (std::size_t i = from; i < end && i < words.size(); ++i)
    text += (i > from ? " " : "") + words[i];
  return text;
}

// The keys of "W+A": each name between the plus signs.
std::vector<std::string> keysOf(const std::string& names) {
  std::vector<std::string> keys;
  std::size_t from = 0;
  // A doubled or trailing plus is kept as an empty name: "W+" gives "W" and "". read relies on
  // that to refuse it.
  for (std::size_t plus; (plus = names.find('+', from)) != std::string::npos; from = plus + 1)
    keys.push_back(names.substr(from, plus - from));
  keys.push_back(names.substr(from));
  return keys;
}

// Frames of 1/60 s for a time in seconds; at least one, so "wait 0" still lets a frame pass.
std::string readSeconds(const std::string& text, const std::string& where, int& frames) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  auto [at, failure] = std::from_chars(text.data(), end, seconds);
  // The at != end test refuses trailing text such as "2s", and isfinite refuses "inf" and "nan",
  // which from_chars accepts as numbers.
  if (failure != std::errc() || at != end || !std::isfinite(seconds) || seconds < 0 ||
      seconds > maxSeconds) {
    return "expected seconds from 0 to " + std::to_string(int(maxSeconds)) + " " + where +
           ", got '" + text + "'";
  }
  // Rounded to the nearest frame: 0.5 gives 30, 1.01 gives 60.6 and so 61, and 0.001 gives 0.06,
  // which max lifts from 0 to 1.
  frames = std::max(1, int(std::lround(seconds * framesPerSecond)));
  return "";
}

// Unlike readSeconds, this lets 0 through, and "frames 0" then plays nothing. from_chars into an
// int stops at the point of "1.5", so a fraction is refused.
std::string readFrames(const std::string& text, int& frames) {
  const char* end = text.data() + text.size();
  auto [at, failure] = std::from_chars(text.data(), end, frames);
  if (failure == std::errc() && at == end && frames >= 0 && frames <= maxFrames) return "";
  return "expected a whole number of frames from 0 to " + std::to_string(maxFrames) +
         " after frames, got '" + text + "'";
}

// A signed number of pixels or wheel notches, up to a screen's worth many times over.
std::string readAmount(const std::string& text, const std::string& what, float& amount) {
  // from_chars takes a minus sign but no plus sign: "-40" is read, "+40" is refused.
  const char* end = text.data() + text.size();
  auto [at, failure] = std::from_chars(text.data(), end, amount);
  if (failure == std::errc() && at == end && std::isfinite(amount) && std::abs(amount) <= 1e5f)
    return "";
  return "expected " + what + ", got '" + text + "'";
}

// Fingers that move from `from` to `to` (one pair per finger) over `frames` frames, pressed
// before and lifted after: a drag with one finger, a pinch with two.
void moveFingers(const std::vector<std::pair<glm::vec2, glm::vec2>>& paths, int frames,
                 const std::function<void(int)>& play) {
  // Each queued function holds its own copy of the paths, so it does not depend on the caller's
  // list. Fingers get consecutive ids, 900 and 901 for a pinch. The press has a frame of its own
  // before any movement.
  Input::queue([paths] {
    for (std::size_t f = 0; f < paths.size(); ++f)
      Input::touchDown(scriptFinger + int(f), paths[f].first);
  });
  play(1);
  // i runs from 1 to frames, so the last step lands on the end point: with 4 frames t is 0.25,
  // 0.5, 0.75 and 1. With the press and the release the gesture takes frames + 2 frames.
  for (int i = 1; i <= frames; ++i) {
    const float t = float(i) / float(frames);
    Input::queue([paths, t] {
      for (std::size_t f = 0; f < paths.size(); ++f)
        Input::touchMove(scriptFinger + int(f), glm::mix(paths[f].first, paths[f].second, t));
    });
    play(1);
  }
  Input::queue([paths] {
    for (std::size_t f = 0; f < paths.size(); ++f)
      Input::touchUp(scriptFinger + int(f), paths[f].second);
  });
  play(1);
}

}  // namespace

// The script made here has no commands; its non-empty error_ is what makes run refuse it.
Script Script::failed(const std::string& name, const std::string& problem) {
  Script script;
  script.name_ = name;
  script.error_ = name + ": " + problem;
  return script;
}

Script Script::load(const std::string& file) {
  // Looked at before opening: opening a pipe waits for a writer, and a device never ends.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status)) return failed(file, "the script cannot be opened");
  if (!std::filesystem::is_regular_file(status))
    return failed(file, "not a script file (a folder, a device or a pipe)");
  // Binary keeps the byte count true to the file. Carriage returns from Windows line ends stay in
  // the text, and the word split in parse drops them as blanks.
  std::ifstream in(file, std::ios::binary);
  if (!in) return failed(file, "the script cannot be opened");
  // Read one byte past the limit, never more: a file may grow while it is read, and some
  // regular files (under /proc) tell no size.
  std::string text(maxBytes + 1, '\0');
  // For a shorter file read stops at the end and marks the stream failed, which is expected here;
  // gcount tells how many bytes arrived. A full buffer of 1048577 bytes means the file is over the
  // limit, while exactly 1048576 passes.
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(std::size_t(in.gcount()));
  if (text.size() > maxBytes)
    return failed(file,
                  "longer than " + std::to_string(maxBytes) + " bytes, too long for a script");
  return parse(text, file);
}

Script Script::parse(const std::string& text, const std::string& name) {
  Script script;
  script.name_ = name;
  std::istringstream in(text);
  std::string raw;
  // number counts blank and comment lines too, so messages name the line as an editor shows it.
  for (int number = 1; std::getline(in, raw); ++number) {
    // The comment is cut before the words are split, so a '#' inside a path or typed text ends the
    // command there as well.
    if (const std::size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    std::vector<std::string> line;
    for (std::string word; words >> word;) line.push_back(word);
    if (line.empty()) continue;
    Command command;
    command.line = number;
    // failed builds a new Script, so the commands read so far are dropped and a script with a
    // mistake plays none of them.
    if (const std::string problem = read(line, command); !problem.empty())
      return failed(name + ":" + std::to_string(number), problem);
    script.commands_.push_back(std::move(command));
  }
  return script;
}

// Needs at least one word, which parse ensures by skipping empty lines. On a problem the command
// may be half filled; parse then discards it.
std::string Script::read(const std::vector<std::string>& words, Command& command) {
  const std::string& verb = words[0];
  const std::size_t count = words.size();
  if (verb == "wait" || verb == "frames") {
    command.kind = Kind::Play;
    if (count != 2) return "expected: " + verb + (verb == "wait" ? " SECONDS" : " N");
    return verb == "wait" ? readSeconds(words[1], "after wait", command.frames)
                          : readFrames(words[1], command.frames);
  }
  if (verb == "tap" || verb == "hold") {
    // Object names may hold blanks: the path runs to the last word, or to the one before the
    // seconds of a hold.
    command.kind = Kind::Press;
    const bool hold = verb == "hold";
    if (count < (hold ? 3u : 2u))
      return hold ? "expected: hold PATH SECONDS" : "expected: tap PATH";
    // "hold UI/Big Button 2" has 4 words, so the subject is words 1 and 2, "UI/Big Button", and
    // the last word is the time.
    command.subject = join(words, 1, hold ? count - 1 : count);
    command.frames = 1;
    return hold ? readSeconds(words.back(), "at the end of hold", command.frames) : "";
  }
  if (verb == "key") {
    command.kind = Kind::Key;
    if (count != 3) return "expected: key NAME SECONDS";
    command.subject = words[1];
    for (const std::string& key : keysOf(command.subject))
      if (key.empty()) return "expected key names joined by '+', got '" + command.subject + "'";
    return readSeconds(words[2], "after the key", command.frames);
  }
  if (verb == "drag" || verb == "pinch" || verb == "scroll") return readGesture(words, command);
  if (verb == "screenshot") {
    command.kind = Kind::Screenshot;
    command.subject = join(words, 1, count);
    return count >= 2 ? "" : "expected: screenshot FILE";
  }
  if (verb == "type") {
    command.kind = Kind::Type;
    command.subject = join(words, 1, count);
    return count >= 2 ? "" : "expected: type TEXT";
  }
  if (verb == "print") {
    command.kind = Kind::Print;
    command.subject = join(words, 1, count);
    return count == 2 ? "" : "expected: print NAME";
  }
  if (verb == "set") {
    command.kind = Kind::Set;
    // join stops at the end of the list, so a bare "set" yields empty texts here and is refused by
    // the count below. A value with blanks is put together again: "(10, 0, 20)" spans words 2 to
    // 4.
    command.subject = join(words, 1, 2);
    command.value = join(words, 2, count);
    return count >= 3 ? "" : "expected: set NAME VALUE";
  }
  if (verb == "autodrive") {
    command.kind = Kind::Autodrive;
    if (count != 2) return "expected: autodrive SECONDS or autodrive stop";
    if (words[1] == "stop") return "";  // frames stay 0: hand the truck back
    const std::string problem = readSeconds(words[1], "after autodrive", command.frames);
    command.frames = std::max(command.frames, 1);
    return problem;
  }
  if (verb == "field") {
    // The path may hold blanks: the component, field and value are the last three words.
    command.kind = Kind::Field;
    // Counting from the end leaves the value a single word, so a JSON list has to be written
    // without blanks, as [1,2,3].
    if (count < 5) return "expected: field PATH COMPONENT NAME VALUE";
    command.subject = join(words, 1, count - 3);
    command.component = words[count - 3];
    command.field = words[count - 2];
    command.value = words[count - 1];
    return "";
  }
  if (verb == "inspect") {
    command.kind = Kind::Inspect;
    if (count < 4) return "expected: inspect PATH COMPONENT NAME";
    command.subject = join(words, 1, count - 2);
    command.component = words[count - 2];
    command.field = words[count - 1];
    return "";
  }
  const std::pair<const char*, Kind> bare[] = {{"traffic", Kind::Traffic},
                                               {"restart", Kind::Restart},
                                               {"pause", Kind::Pause},
                                               {"resume", Kind::Resume},
                                               {"quit", Kind::Quit}};
  for (const auto& [name, kind] : bare) {
    if (verb != name) continue;
    command.kind = kind;
    return count == 1 ? "" : "expected nothing after " + verb;
  }
  return "unknown command " + verb;
}

std::string Script::readGesture(const std::vector<std::string>& words, Command& command) {
  const std::string& verb = words[0];
  const std::size_t count = words.size();
  if (verb == "scroll") {
    command.kind = Kind::Scroll;
    if (count < 2) return "expected: scroll NOTCHES [PATH]";
    for (std::size_t i = 2; i < count; ++i) command.subject += (i > 2 ? " " : "") + words[i];
    return readAmount(words[1], "wheel notches after scroll", command.move.x);
  }
  // The path may hold blanks: it runs to the numbers at the end.
  const bool drag = verb == "drag";
  command.kind = drag ? Kind::Drag : Kind::Pinch;
  const std::size_t numbers = drag ? 3 : 2;
  if (count < numbers + 2)
    return drag ? "expected: drag PATH DX DY SECONDS" : "expected: pinch PATH PIXELS SECONDS";
  // For "drag UI/Map 40 -10 0.5" count is 5 and numbers is 3: the subject is word 1, DX is word 2
  // and DY is word 3. A pinch has no DY, and its move.y stays 0.
  command.subject = join(words, 1, count - numbers);
  std::string problem = readAmount(words[count - numbers], "pixels", command.move.x);
  if (problem.empty() && drag) problem = readAmount(words[count - 2], "pixels", command.move.y);
  if (problem.empty()) problem = readSeconds(words.back(), "at the end of " + verb, command.frames);
  return problem;
}

// Stops at the first command that fails and puts the script's name and line before its problem.
// Hooks are called without a check, so each one a script uses must be set.
ScriptResult Script::run(const ScriptHooks& hooks) const {
  if (!error_.empty()) return {false, error_};
  for (const Command& command : commands_) {
    if (const std::string problem = perform(command, hooks); !problem.empty())
      return {false, name_ + ":" + std::to_string(command.line) + ": " + problem};
    // Lines after quit have been checked by parse but are not performed.
    if (command.kind == Kind::Quit) break;
  }
  return {};
}

std::string Script::perform(const Command& command, const ScriptHooks& hooks) const {
  // Asks before each frame, so a long wait ends early once a quit is requested.
  const auto play = [&](int frames) {
    for (int i = 0; i < frames && !Engine::instance().quitRequested(); ++i) hooks.frame();
  };
  switch (command.kind) {
    case Kind::Play:
      play(command.frames);
      return "";
    case Kind::Press: {
      const std::optional<glm::vec2> at = hooks.locate(command.subject);
      if (!at) return "no object " + command.subject + " on screen";
      // The point is taken once and captured by value: the finger is lifted where it was pressed
      // even if the object moves meanwhile.
      const glm::vec2 point = *at;
      Input::queue([point] { Input::touchDown(scriptFinger, point); });
      play(command.frames);
      Input::queue([point] { Input::touchUp(scriptFinger, point); });
      // One more frame gives the release its turn before the next command queues its input.
      play(1);
      return "";
    }
    case Kind::Key: {
      // "W+A" holds both together, as a player gives gas while steering.
      const std::vector<std::string> keys = keysOf(command.subject);
      Input::queue([keys] {
        for (const std::string& key : keys) Input::keyChange(key, true);
      });
      play(command.frames);
      Input::queue([keys] {
        for (const std::string& key : keys) Input::keyChange(key, false);
      });
      play(1);
      return "";
    }
    case Kind::Drag:
    case Kind::Pinch:
    case Kind::Scroll:
      return performGesture(command, hooks);
    case Kind::Type:
      TextInput::feed(command.subject);
      play(1);
      return "";
    case Kind::Screenshot:
      return hooks.screenshot(command.subject) ? "" : "no screenshot written";
    case Kind::Print: {
      const std::optional<std::string> value = hooks.savedValue(command.subject);
      if (!value) return "no saved value named " + command.subject;
      hooks.print(command.subject + " = " + *value);
      return "";
    }
    case Kind::Set:
      if (hooks.setSavedValue(command.subject, command.value)) return "";
      return "cannot set " + command.subject + " to '" + command.value + "'";
    case Kind::Autodrive: {
      std::optional<double> seconds;
      // 90 frames become 1.5 seconds; 0 frames leave seconds empty, which tells the hook to hand
      // the truck back. No frame is played here, so the next command starts at once.
      if (command.frames > 0) seconds = double(command.frames) / framesPerSecond;
      return hooks.autodrive(seconds) ? "" : "no truck on a road to autodrive";
    }
    case Kind::Traffic:
      for (const std::string& text : hooks.trafficReport()) hooks.print(text);
      return "";
    case Kind::Field:
      if (hooks.setSceneValue(command.subject, command.component, command.field, command.value))
        return "";
      return "cannot set " + command.component + "." + command.field + " of " + command.subject +
             " to " + command.value;
    case Kind::Inspect: {
      const std::optional<std::string> value =
          hooks.sceneValue(command.subject, command.component, command.field);
      if (!value)
        return "no field " + command.component + "." + command.field + " on " + command.subject;
      hooks.print(command.component + "." + command.field + " = " + *value);
      return "";
    }
    case Kind::Restart:
      hooks.restart();
      return "";
    case Kind::Pause:
    case Kind::Resume:
      Engine::instance().applicationPause(command.kind == Kind::Pause);
      return "";
    case Kind::Quit:
      Engine::instance().applicationQuit();
      Engine::instance().requestQuit();
      return "";
  }
  return "";
}

std::string Script::performGesture(const Command& command, const ScriptHooks& hooks) const {
  const auto play = [&](int frames) {
    for (int i = 0; i < frames && !Engine::instance().quitRequested(); ++i) hooks.frame();
  };
  if (command.kind == Kind::Scroll) {
    if (!command.subject.empty()) {
      const std::optional<glm::vec2> over = hooks.locate(command.subject);
      if (!over) return "no object " + command.subject + " on screen";
      // Queued ahead of the wheel, so that the mouse is over the object when the notches come;
      // without a path the mouse is left where it is.
      Input::queue([p = *over] { Input::mouseMove(p); });
    }
    Input::queue([notches = command.move.x] { Input::scroll(notches); });
    play(1);
    return "";
  }
  const std::optional<glm::vec2> at = hooks.locate(command.subject);
  if (!at) return "no object " + command.subject + " on screen";
  const glm::vec2 p = *at;
  if (command.kind == Kind::Drag) {
    moveFingers({{p, p + command.move}}, command.frames, play);
  } else {
    // The fingers start 100 pixels left and right of the object's point, and each takes half the
    // change: 60 moves each one 30 outwards, from 200 to 260 apart, and -60 brings them to 140.
    const glm::vec2 half(100.0f, 0.0f), spread(0.5f * command.move.x, 0.0f);
    moveFingers({{p - half, p - half - spread}, {p + half, p + half + spread}}, command.frames,
                play);
  }
  return "";
}

}  // namespace lh::app
