#include "Europe.h"

#include <gtest/gtest.h>

#include <string>

namespace lh::world {

const World& europe() {
  static const WorldLoad load =
      World::load(std::string(LONGHAUL_ASSETS_DIR) + "/world/europe.json");
  if (!load.world) ADD_FAILURE() << load.message();
  static const World empty;
  return load.world ? *load.world : empty;
}

}  // namespace lh::world
