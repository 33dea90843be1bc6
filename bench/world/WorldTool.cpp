// Writes the route resource computed from the world description:
//   world_tool navigation [assets/resources/Navigation.json]
// The file is generated, never edited by hand; a test fails when it no longer matches the world.
#include "world/NavigationPieces.h"
#include "world/World.h"
#include "world/WorldGround.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command != "navigation") {
    std::fprintf(stderr, "usage: world_tool navigation [out.json]\n");
    return 2;
  }
  const std::string assets = LONGHAUL_ASSETS_DIR;
  const std::string out = argc > 2 ? argv[2] : assets + "/resources/Navigation.json";
  lh::world::WorldLoad load = lh::world::World::load(assets + "/world/europe.json");
  if (!load.world) {
    std::fprintf(stderr, "%s", load.message().c_str());
    return 1;
  }
  const lh::world::WorldGround ground(*load.world);
  std::ofstream file(out);
  file << lh::world::resource(*load.world, ground).dump(1) << "\n";
  if (!file) {
    std::fprintf(stderr, "could not write %s\n", out.c_str());
    return 1;
  }
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
