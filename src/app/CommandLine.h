#pragma once
// The options of the longhaul binary.
#include <optional>
#include <string>
#include <vector>

namespace lh::app {

struct Options {
  bool headless = false;
  bool showVersion = false;
  bool showHelp = false;
  int frames = -1;             // -1: run until the window closes
  std::string profileFolder;   // --profile DIR
  std::string screenshotFile;  // --screenshot FILE (after the last frame)
  std::string dumpScene;       // --dump-scene NAME
  std::string scriptFile;      // --script FILE
  std::string scene;           // --scene NAME (the first scene otherwise)
  int width = 0, height = 0;   // --size WxH of the window or screenshot
};

struct ParseResult {
  std::optional<Options> options;  // empty when the command line is wrong
  std::string error;
};

ParseResult parse(const std::vector<std::string>& arguments);
std::string usage();
std::string version();

}  // namespace lh::app
