/*
 * Turns the program's arguments into an Options value or a message saying what is wrong. parse
 * goes from left to right: setFlag takes the options that stand alone, textOf finds the field for
 * a text value, and the frame count and size have readers of their own. The first problem ends the
 * walk and no half-filled Options is returned. An option given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace lh::app {
namespace {

// Larger pictures than this cost gigabytes of frame buffer and are always a typing mistake.
constexpr int largestSide = 8192;

// Accepts only a text that is one decimal number from end to end, and leaves `into` alone
// otherwise. from_chars reports a number too large for int as a failure and stops at the first
// foreign character, so "12a" is refused because `at` falls short of the end.
bool readWholeNumber(const std::string& text, int minimum, int maximum, int& into) {
  int number = 0;
  const char* end = text.data() + text.size();
  auto [at, failure] = std::from_chars(text.data(), end, number);
  if (failure != std::errc() || at != end || number < minimum || number > maximum) return false;
  into = number;
  return true;
}

// Returns an empty text on success, else the problem, which parse puts after the option's name.
std::string readFrames(const std::string& text, int& frames) {
  if (readWholeNumber(text, 0, std::numeric_limits<int>::max(), frames)) return "";
  return "expects a whole number of frames from 0 to " +
         std::to_string(std::numeric_limits<int>::max()) + ", got '" + text + "'";
}

std::string readSize(const std::string& text, int& width, int& height) {
  // Split at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails on "720x2".
  const std::size_t x = text.find('x');
  if (x != std::string::npos && readWholeNumber(text.substr(0, x), 1, largestSide, width) &&
      readWholeNumber(text.substr(x + 1), 1, largestSide, height))
    return "";
  return "expects WIDTHxHEIGHT in pixels, each from 1 to " + std::to_string(largestSide) +
         ", got '" + text + "'";
}

// The option's text value in `options`, or null when the option takes no text.
std::string* textOf(Options& options, const std::string& option) {
  if (option == "--profile") return &options.profileFolder;
  if (option == "--screenshot") return &options.screenshotFile;
  if (option == "--dump-scene") return &options.dumpScene;
  if (option == "--script") return &options.scriptFile;
  if (option == "--scene") return &options.scene;
  return nullptr;
}

// False means the option is no flag, and parse goes on to those that take a value.
bool setFlag(Options& options, const std::string& option) {
  if (option == "--headless")
    options.headless = true;
  else if (option == "--version")
    options.showVersion = true;
  else if (option == "--help" || option == "-h")
    options.showHelp = true;
  else
    return false;
  return true;
}

ParseResult refused(const std::string& problem) { return {std::nullopt, problem}; }

}  // namespace

ParseResult parse(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (setFlag(options, option)) continue;
    std::string* text = textOf(options, option);
    // Past this check a null `text` means --frames or --size, which the last else below relies on.
    if (!text && option != "--frames" && option != "--size")
      return refused("unknown option: " + option);
    // "--script --headless" forgot the file: taking the next option as the value would hide it.
    if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--"))
      return refused("option " + option + " needs a value");
    // Steps over the value, so the loop does not read it as an option.
    const std::string& value = arguments[++i];
    // An empty text would look the same as an option that was not given.
    if (value.empty()) return refused("option " + option + " needs a value, not an empty text");
    std::string problem;
    if (text)
      *text = value;
    else if (option == "--frames")
      problem = readFrames(value, options.frames);
    else
      problem = readSize(value, options.width, options.height);
    if (!problem.empty()) return refused(option + " " + problem);
  }
  return {options, ""};
}

// Written by hand: an option added to the parsing needs its line here too.
std::string usage() {
  return "usage: longhaul [options]\n"
         "  --headless           run without a window or sound device\n"
         "  --frames N           run N frames, then exit\n"
         "  --scene NAME         start in this scene instead of the welcome screen\n"
         "  --screenshot FILE    render offscreen and write the last frame as PNG\n"
         "  --size WxH           window or screenshot size in pixels (default 1280x720)\n"
         "  --dump-scene NAME    print every object path of a scene with its components\n"
         "  --script FILE        play a scripted input session\n"
         "  --profile DIR        keep saved progress in DIR\n"
         "  --version            print the version\n"
         "  --help               print this help\n";
}

std::string version() { return std::string("longhaul ") + LONGHAUL_VERSION; }

}  // namespace lh::app
