#include "app/CommandLine.h"

#include <charconv>

namespace lh::app {
namespace {

bool parseCount(const std::string& text, int& count) {
  const char* end = text.data() + text.size();
  auto [at, failure] = std::from_chars(text.data(), end, count);
  return failure == std::errc() && at == end && count >= 0;
}

bool parseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  return x != std::string::npos && parseCount(text.substr(0, x), width) &&
         parseCount(text.substr(x + 1), height) && width > 0 && height > 0;
}

}  // namespace

ParseResult parse(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    const auto value = [&](std::string& into) {
      if (i + 1 >= arguments.size()) return false;
      into = arguments[++i];
      return true;
    };
    std::string text;
    bool ok = true;
    if (option == "--headless")
      options.headless = true;
    else if (option == "--version")
      options.showVersion = true;
    else if (option == "--help" || option == "-h")
      options.showHelp = true;
    else if (option == "--frames")
      ok = value(text) && parseCount(text, options.frames);
    else if (option == "--profile")
      ok = value(options.profileFolder);
    else if (option == "--screenshot")
      ok = value(options.screenshotFile);
    else if (option == "--dump-scene")
      ok = value(options.dumpScene);
    else if (option == "--script")
      ok = value(options.scriptFile);
    else if (option == "--scene")
      ok = value(options.scene);
    else if (option == "--size")
      ok = value(text) && parseSize(text, options.width, options.height);
    else
      return {std::nullopt, "unknown option: " + option};
    if (!ok) return {std::nullopt, "option " + option + " needs a value"};
  }
  return {options, ""};
}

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
