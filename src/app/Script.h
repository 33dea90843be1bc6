#pragma once
// Scripted input sessions (--script FILE): one command a line, '#' starts a comment.
//   wait SECONDS        play on for that long (frames of 1/60 s)
//   frames N            play N frames
//   tap PATH            press the object's place on screen for a frame, then let go (a path
//                       may hold blanks: "tap UI/DashBoard/Change Camera Button")
//   hold PATH SECONDS   press it that long
//   key NAME SECONDS    hold a key ("W", "Left", "Space", ...) that long
//   screenshot FILE     write the current picture as PNG
//   print NAME          write a saved value ("Money", "LastPosition", ...) as "NAME = value"
//   set NAME VALUE      write a saved value, given as print shows it ("set Fuel 0.05",
//                       "set LastPosition (10, 0, 20)")
//   restart             start the scene again from the saved state, as a new run would (what
//                       was set before takes effect; nothing is saved on the way)
//   pause / resume      the app goes to the background and comes back
//   quit                the player closes the game
// A script that names a missing object or an unknown command stops with a message naming the line.
#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lh::app {

struct ScriptHooks {
  std::function<void()> frame;  // play one frame
  std::function<std::optional<glm::vec2>(const std::string& path)>
      locate;  // screen point of an object
  std::function<bool(const std::string& file)> screenshot;
  std::function<std::optional<std::string>(const std::string& name)> savedValue;
  std::function<bool(const std::string& name, const std::string& value)> setSavedValue;
  std::function<void()> restart;
  std::function<void(const std::string& line)> print;
};

struct ScriptResult {
  bool ok = true;
  std::string error;  // "script.txt:4: no object UI/StartEngine on screen"
};

class Script {
 public:
  // Reads the file; a missing file gives an empty script whose run() fails with the reason.
  static Script load(const std::string& file);
  static Script parse(const std::string& text, const std::string& name);

  ScriptResult run(const ScriptHooks& hooks) const;

 private:
  struct Line {
    int number = 0;
    std::vector<std::string> words;
  };
  std::string name_;
  std::string loadError_;
  std::vector<Line> lines_;
};

}  // namespace lh::app
