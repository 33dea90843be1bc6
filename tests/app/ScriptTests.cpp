/*
 * Parses short scripts, runs them against hooks that count and record, and compares the counts
 * with what the commands should have played. Script::parse and Script::load yield a script that
 * may already carry an error; run reports it or plays the commands through the hooks. The frame
 * hook is where time passes and input is seen, so durations are checked as frame counts at 60 a
 * second. Errors carry the script's name and, for a faulty command, its line.
 */
#include "app/Script.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/TextInput.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lh::app {
namespace {

// Hooks that stand in for the game: each frame reads input the way the engine does.
struct FakeGame {
  int frames = 0;
  int framesWithKeyW = 0;
  int framesWithKeysWAndA = 0;
  // Frames with the finger down; the frame that reports the release is not counted.
  int framesTouched = 0;
  bool sawTouchBegin = false;
  int restarts = 0;
  // Each request in order, "stop" for one without seconds; refused requests are recorded too.
  std::vector<std::string> autodrives;
  std::vector<std::string> printed;
  std::vector<std::string> set;
  std::vector<std::string> fields;

  // The hooks keep a pointer to this object, so it has to outlive them and must not be moved while
  // they are in use.
  ScriptHooks hooks() {
    ScriptHooks h;
    h.frame = [this] {
      // Comes first so that the checks below see the input queued for this very frame.
      Input::beginFrame();
      ++frames;
      if (Input::key("W")) ++framesWithKeyW;
      if (Input::key("W") && Input::key("A")) ++framesWithKeysWAndA;
      // A press of 0.25 s therefore counts 15 frames here, although the release takes a sixteenth.
      if (Input::touchCount() > 0 && Input::touch(0).phase != TouchPhase::Ended) ++framesTouched;
      if (Input::touchCount() > 0 && Input::touch(0).phase == TouchPhase::Began)
        sawTouchBegin = true;
    };
    // Knows two objects; an empty answer is what makes a command fail with "no object ... on
    // screen".
    h.locate = [](const std::string& path) -> std::optional<glm::vec2> {
      if (path == "UI/StartEngine") return glm::vec2(100, 50);
      if (path == "UI/DashBoard/Change Camera Button") return glm::vec2(300, 20);
      return std::nullopt;
    };
    h.screenshot = [](const std::string&) { return true; };
    h.savedValue = [](const std::string& name) -> std::optional<std::string> {
      if (name == "Money") return "10000";
      return std::nullopt;
    };
    // Records before it answers, and accepts just LastPosition, so that setting Fuel plays the
    // part of a refused value.
    h.setSavedValue = [this](const std::string& name, const std::string& value) {
      set.push_back(name + "=" + value);
      return name == "LastPosition";
    };
    h.setSceneValue = [this](const std::string& path, const std::string& component,
                             const std::string& field, const std::string& value) {
      fields.push_back(path + "|" + component + "|" + field + "|" + value);
      return component == "WeatherKora";
    };
    h.sceneValue = [](const std::string& path, const std::string& component,
                      const std::string& field) -> std::optional<std::string> {
      if (path == "Assets/Sky Dome" && component == "SkyCycle" && field == "cloudCoverage")
        return "0.3";
      return std::nullopt;
    };
    h.restart = [this] { ++restarts; };
    h.print = [this](const std::string& line) { printed.push_back(line); };
    // No value means stop, which is always accepted. A time of 1000 s or more stands for a truck
    // that is not on a road.
    h.autodrive = [this](std::optional<double> seconds) {
      autodrives.push_back(seconds ? std::to_string(int(*seconds)) : "stop");
      return !seconds || *seconds < 1000;  // a truck that stands on a road
    };
    h.trafficReport = [] { return std::vector<std::string>{"Traffic overlaps = 0"}; };
    return h;
  }
};

class Scripts : public ::testing::Test {
 protected:
  // Input and engine are shared by the whole process, so they are reset on both sides of a test.
  void SetUp() override {
    Input::reset();
    Engine::instance().reset();
  }
  void TearDown() override {
    Input::reset();
    Engine::instance().reset();
  }
  FakeGame game;
};

TEST_F(Scripts, CommandsPlayFramesAndFeedInputAsAFrameSeesIt) {
  const ScriptResult result = Script::parse(
                                  "# drive a little\n"
                                  "wait 1\n"
                                  "key W 0.5   # accelerate\n"
                                  "hold UI/StartEngine 0.25\n"
                                  "tap UI/StartEngine\n"
                                  "hold UI/DashBoard/Change Camera Button 0.5\n"
                                  "print Money\n"
                                  "frames 3\n",
                                  "drive.txt")
                                  .run(game.hooks());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(game.framesWithKeyW, 30);
  EXPECT_TRUE(game.sawTouchBegin) << "a scripted press starts with the Began phase";
  // The 0.25 s hold gives 15, the tap 1 and the 0.5 s hold 30.
  EXPECT_EQ(game.framesTouched, 15 + 1 + 30);
  // In script order: the wait plays 60, the key 30 and one for its release, the first hold 15 + 1,
  // the tap 1 + 1, the second hold 30 + 1, then 3, which makes 143. Printing plays none.
  EXPECT_EQ(game.frames, 60 + 31 + 16 + 2 + 31 + 3);
  EXPECT_EQ(game.printed, std::vector<std::string>{"Money = 10000"});
}

TEST_F(Scripts, KeysJoinedByPlusAreHeldTogether) {
  const ScriptResult result = Script::parse("key W+A 0.5\nkey W 0.25\n", "s").run(game.hooks());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(game.framesWithKeysWAndA, 30);
  // W is down in both commands, A only in the first.
  EXPECT_EQ(game.framesWithKeyW, 30 + 15);
}

TEST_F(Scripts, SetWritesTheRestOfTheLineAndRestartStartsAgain) {
  const ScriptResult result =
      Script::parse("set LastPosition (10, 0, 20)\nrestart\nframes 1\n", "s").run(game.hooks());
  ASSERT_TRUE(result.ok) << result.error;
  // The value has blanks and commas of its own and must arrive in one piece.
  EXPECT_EQ(game.set, std::vector<std::string>{"LastPosition=(10, 0, 20)"});
  EXPECT_EQ(game.restarts, 1);
  EXPECT_EQ(Script::parse("set Fuel lots\n", "s").run(game.hooks()).error,
            "s:1: cannot set Fuel to 'lots'");
}

// As the path may hold blanks, the fixed words are counted from the end of the line: the last
// three for field, the last two for inspect. "Assets/Sky Dome" is what remains in front.
TEST_F(Scripts, FieldAndInspectTakeAPathWithBlanksThenTheComponentAndItsField) {
  const ScriptResult result = Script::parse(
                                  "field Assets/Weather WeatherKora rainMinute 0\n"
                                  "inspect Assets/Sky Dome SkyCycle cloudCoverage\n",
                                  "s")
                                  .run(game.hooks());
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(game.fields, std::vector<std::string>{"Assets/Weather|WeatherKora|rainMinute|0"});
  EXPECT_EQ(game.printed, std::vector<std::string>{"SkyCycle.cloudCoverage = 0.3"});
}

TEST_F(Scripts, TypeHandsTheRestOfTheLineToTheKeyboardForOneFrame) {
  // Drops text left over from elsewhere, which would otherwise be added to what is read below.
  TextInput::reset();
  std::string typedDuringFrame;
  ScriptHooks hooks = game.hooks();
  // Takes the place of the counting hook and collects across frames, so text delivered twice would
  // show up doubled.
  hooks.frame = [&] { typedDuringFrame += TextInput::take(); };
  const ScriptResult result = Script::parse("type Zoë  Ünal\n", "t").run(hooks);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(typedDuringFrame, "Zoë Ünal") << "words are joined by one blank, as other commands do";
  // Read from the parsed script without running it: the missing text is found at parsing.
  EXPECT_EQ(Script::parse("type\n", "t").error(), "t:1: expected: type TEXT");
}

TEST_F(Scripts, QuitEndsTheSessionLikeClosingTheApp) {
  // Ending early is a success, not an error; the 50 frames after quit are never played.
  ASSERT_TRUE(Script::parse("frames 2\nquit\nframes 50\n", "q").run(game.hooks()).ok);
  EXPECT_EQ(game.frames, 2);
  EXPECT_TRUE(Engine::instance().quitRequested());
}

TEST_F(Scripts, AutodriveHandsTheTruckOverAndBackWhileTheScriptGoesOn) {
  const ScriptResult result =
      Script::parse("autodrive 180\nwait 1\nautodrive stop\ntraffic\n", "s").run(game.hooks());
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_THAT(game.autodrives, ::testing::ElementsAre("180", "stop"));
  // All 60 come from the one-second wait between the two commands.
  EXPECT_EQ(game.frames, 60) << "autodrive itself plays no frames";
  EXPECT_THAT(game.printed, ::testing::ElementsAre("Traffic overlaps = 0"));
}

TEST_F(Scripts, MistakesStopTheScriptNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Blank lines count towards the line number, hence 3 for the tap. Some mistakes show in the text
  // alone, others only when a hook refuses, such as the missing object or the 5000 s drive; run
  // reports both in the same form.
  for (const Case& c :
       {Case{"wait\n", "s:1: expected: wait SECONDS"},
        Case{"\n\ntap UI/Missing\n", "s:3: no object UI/Missing on screen"},
        Case{"print Nothing\n", "s:1: no saved value named Nothing"},
        Case{"jump 3\n", "s:1: unknown command jump"},
        Case{"hold UI/StartEngine\n", "s:1: expected: hold PATH SECONDS"},
        Case{"key W\n", "s:1: expected: key NAME SECONDS"},
        Case{"key W+ 1\n", "s:1: expected key names joined by '+', got 'W+'"},
        Case{"tap\n", "s:1: expected: tap PATH"},
        Case{"set Fuel\n", "s:1: expected: set NAME VALUE"},
        Case{"print\n", "s:1: expected: print NAME"},
        Case{"screenshot\n", "s:1: expected: screenshot FILE"},
        Case{"quit now\n", "s:1: expected nothing after quit"},
        Case{"autodrive\n", "s:1: expected: autodrive SECONDS or autodrive stop"},
        Case{"autodrive 5000\n", "s:1: no truck on a road to autodrive"},
        Case{"field Sky SkyCycle speed 2\n", "s:1: cannot set SkyCycle.speed of Sky to 2"},
        Case{"field Sky 2\n", "s:1: expected: field PATH COMPONENT NAME VALUE"},
        Case{"inspect Sky SkyCycle hour\n", "s:1: no field SkyCycle.hour on Sky"}}) {
    const ScriptResult result = Script::parse(c.text, "s").run(game.hooks());
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.error, c.message);
  }
}

TEST_F(Scripts, NumbersOutsideTheirRangeAreRefusedBeforeAnyFramePlays) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The limits are one day: 86400 s, or 5184000 frames at 60 a second. Every script begins with a
  // valid "frames 2", so a check made only on reaching the second line would leave two frames
  // played.
  for (const Case& c : {
           Case{
               "frames 2\nframes 1e10\n",
               "s:2: expected a whole number of frames from 0 to 5184000 after frames, got '1e10'"},
           Case{"frames 2\nframes -1\n", "s:2: expected a whole number of frames"},
           Case{"frames 2\nframes 2.5\n", "s:2: expected a whole number of frames"},
           Case{"frames 2\nframes 99999999999999999999\n",
                "s:2: expected a whole number of frames"},
           Case{"frames 2\nwait 1e300\n",
                "s:2: expected seconds from 0 to 86400 after wait, got '1e300'"},
           Case{"frames 2\nwait -1\n", "s:2: expected seconds from 0 to 86400 after wait"},
           Case{"frames 2\nwait nan\n", "s:2: expected seconds from 0 to 86400 after wait"},
           Case{"frames 2\nwait inf\n", "s:2: expected seconds from 0 to 86400 after wait"},
           Case{"frames 2\nhold UI/StartEngine 1e19\n",
                "s:2: expected seconds from 0 to 86400 at the end of hold, got '1e19'"},
           Case{"frames 2\nkey W 86401\n", "s:2: expected seconds from 0 to 86400 after the key"},
       }) {
    // The game is shared by all cases, so its count starts again for each.
    game.frames = 0;
    const ScriptResult result = Script::parse(c.text, "s").run(game.hooks());
    EXPECT_FALSE(result.ok) << c.text;
    // A part is enough, since several cases give just the start of the message.
    EXPECT_THAT(result.error, ::testing::HasSubstr(c.message));
    EXPECT_EQ(game.frames, 0) << "the script was checked whole before it played: " << c.text;
  }
  game.frames = 0;
  ASSERT_TRUE(Script::parse("frames 0\nwait 0\n", "s").run(game.hooks()).ok);
  EXPECT_EQ(game.frames, 1) << "no frames, then the one frame a wait always lets pass";
}

TEST_F(Scripts, OnlyARegularFileOfAtMostAMegabyteIsRead) {
  const std::string folder = ::testing::TempDir() + "script-files";
  std::filesystem::create_directories(folder);
  const std::string tooLong = folder + "/long.txt";
  // The limit is filled with one long comment line, so only the length can be the reason for
  // refusal. The temporary stream closes at the end of the statement, which puts the text on disk
  // before it is loaded.
  std::ofstream(tooLong) << std::string(Script::maxBytes, '#') << "\nframes 1\n";
  const std::string fine = folder + "/fine.txt";
  std::ofstream(fine) << "frames 4\n";
  const std::string pipe = folder + "/pipe";
  // A pipe left by an earlier run would make mkfifo fail.
  std::filesystem::remove(pipe);
  // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
  // of failing it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string file;
    const char* message;
  };
  // The device never ends, so it has to be refused by its kind and not after reading it through.
  for (const Case& c : {Case{"/nonexistent/script.txt", "the script cannot be opened"},
                        Case{folder, "not a script file (a folder, a device or a pipe)"},
                        Case{"/dev/zero", "not a script file (a folder, a device or a pipe)"},
                        Case{pipe, "not a script file (a folder, a device or a pipe)"},
                        Case{tooLong, "longer than 1048576 bytes, too long for a script"}}) {
    const Script script = Script::load(c.file);
    EXPECT_EQ(script.error(), c.file + ": " + c.message);
    // A script that failed to load can still be run: it reports failure and, as the count below
    // shows, plays nothing.
    EXPECT_FALSE(script.run(game.hooks()).ok) << c.file;
  }
  EXPECT_EQ(game.frames, 0);
  ASSERT_TRUE(Script::load(fine).run(game.hooks()).ok);
  EXPECT_EQ(game.frames, 4);
}

}  // namespace
}  // namespace lh::app
