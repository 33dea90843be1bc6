// longhaul: parses the command line and runs the game in a window or headless.
#include "app/CommandLine.h"
#include "app/Game.h"

#include <iostream>

int main(int argc, char** argv) {
  const lh::app::ParseResult parsed = lh::app::parse({argv + 1, argv + argc});
  if (!parsed.options) {
    std::cerr << parsed.error << "\n" << lh::app::usage();
    return 2;
  }
  const lh::app::Options& options = *parsed.options;
  if (options.showHelp) {
    std::cout << lh::app::usage();
    return 0;
  }
  if (options.showVersion) {
    std::cout << lh::app::version() << "\n";
    return 0;
  }
  return lh::app::run(options);
}
