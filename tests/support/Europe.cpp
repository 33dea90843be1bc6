/*
 * Loads the world on the first call into a function-local static, so later calls return a
 * reference to that same object.
 */
#include "support/Europe.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lh::world {

const World& europe() {
  static const WorldLoad load =
      World::load(std::string(LONGHAUL_ASSETS_DIR) + "/world/europe.json");
  if (!load.world) {
    std::fprintf(stderr, "the real world does not load: %s\n", load.message().c_str());
    std::exit(EXIT_FAILURE);
  }
  return *load.world;
}

}  // namespace lh::world
