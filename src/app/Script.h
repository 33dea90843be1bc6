#pragma once
// Scripted input sessions (--script FILE): one command a line, '#' starts a comment.
//   wait SECONDS        play on for that long (frames of 1/60 s)
//   frames N            play N frames
//   tap PATH            press the object's place on screen for a frame, then let go (a path
//                       may hold blanks: "tap UI/DashBoard/Change Camera Button")
//   hold PATH SECONDS   press it that long
//   key NAME SECONDS    hold a key ("W", "Left", "Space", ...) that long; "key W+A 2" holds
//                       several together
//   drag PATH DX DY SECONDS
//                       a finger presses the object and moves by (DX, DY) pixels (y up)
//   pinch PATH PIXELS SECONDS
//                       two fingers 200 pixels apart on the object spread by PIXELS (a
//                       negative number brings them together)
//   scroll NOTCHES [PATH]
//                       turns the mouse wheel (positive: away from the player), with the mouse
//                       over the object at PATH when one is given
//   type TEXT           types the text into the focused input field, as a keyboard would
//   screenshot FILE     write the current picture as PNG
//   print NAME          write a saved value ("Money", "LastPosition", ...) or a value of the
//                       drive ("TruckSpeed", "SpeedNeedle": see DriveValues.h) as "NAME = value"
//   set NAME VALUE      write a saved value, given as print shows it ("set Fuel 0.05",
//                       "set Bought.Daf true",
//                       "set LastPosition (10, 0, 20)"); "set AdFailure load" (or "show",
//                       "none") makes the sponsor clips fail for the rest of the run
//   field PATH COMPONENT NAME VALUE
//                       write a registered field of a component in the scene, VALUE as in the
//                       scene files ("field Assets/Weather WeatherKora rainMinute 0")
//   inspect PATH COMPONENT NAME
//                       write that field of the scene as "COMPONENT.NAME = value"
//   restart             start the scene again from the saved state, as a new run would (what
//                       was set before takes effect; nothing is saved on the way)
//   pause / resume      the app goes to the background and comes back
//   quit                the player closes the game
//   autodrive SECONDS   a traffic driver drives the truck that long (the script goes on meanwhile)
//   autodrive stop      and hands it back at once
//   traffic             write the traffic's health ("Traffic overlaps = 0", ...)
// Seconds run from 0 to a day, frames from 0 to a day's worth. The whole script is checked
// before its first frame plays: a mistake on any line stops it with a message naming the line,
// and so does an object that is not on screen when its line comes.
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
  std::function<bool(const std::string& path, const std::string& component,
                     const std::string& field, const std::string& value)>
      setSceneValue;
  std::function<std::optional<std::string>(const std::string& path, const std::string& component,
                                           const std::string& field)>
      sceneValue;
  std::function<void()> restart;
  std::function<void(const std::string& line)> print;
  // Hands the player's truck to a traffic driver for that many seconds (none: hands it back);
  // false when it cannot.
  std::function<bool(std::optional<double> seconds)> autodrive;
  std::function<std::vector<std::string>()> trafficReport;
};

struct ScriptResult {
  bool ok = true;
  std::string error;  // "script.txt:4: no object UI/StartEngine on screen"
};

class Script {
 public:
  // Scripts longer than this are refused unread: no session needs a megabyte of commands.
  static constexpr std::size_t maxBytes = 1 << 20;

  // Reads a regular file of at most maxBytes; anything else (missing, a folder, a device, a
  // pipe, too long) gives a script whose error() says why.
  static Script load(const std::string& file);
  static Script parse(const std::string& text, const std::string& name);

  // The first mistake of the script ("s.txt:3: unknown command jump"), empty when it can run.
  const std::string& error() const { return error_; }
  // Plays the commands in order; fails at once with error() when there is one.
  ScriptResult run(const ScriptHooks& hooks) const;

 private:
  enum class Kind {
    Play,
    Press,
    Key,
    Drag,
    Pinch,
    Scroll,
    Type,
    Screenshot,
    Print,
    Set,
    Field,
    Inspect,
    Autodrive,
    Traffic,
    Restart,
    Pause,
    Resume,
    Quit
  };
  struct Command {
    int line = 0;
    Kind kind = Kind::Play;
    std::string subject;           // object path, key, file or saved value name
    std::string value;             // the text a set or a field writes
    std::string component, field;  // a scene value's component type and field name
    int frames = 0;     // frames to play, to hold a press or a key, or to autodrive (0: stop)
    glm::vec2 move{0};  // pixels a drag moves, a pinch spreads (x); wheel notches (x)
  };

  static Script failed(const std::string& name, const std::string& problem);
  // The command on one line, or the problem with it.
  static std::string read(const std::vector<std::string>& words, Command& command);
  static std::string readGesture(const std::vector<std::string>& words, Command& command);
  std::string perform(const Command& command, const ScriptHooks& hooks) const;
  std::string performGesture(const Command& command, const ScriptHooks& hooks) const;

  std::string name_;
  std::string error_;
  std::vector<Command> commands_;
};

}  // namespace lh::app
