// Writes the truck, trailer, accessory, paint, park spot and tutorial content files from the
// designs in code, so the models change in one place and the files never drift from it.
//   truck_models_generate [assets folder]     (default: the source tree's assets/)
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "truck/models/ModelSet.h"

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : LONGHAUL_ASSETS_DIR;
  int written = 0;
  for (const auto& [path, json] : lh::truck::allFiles()) {
    const std::filesystem::path file = assets / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << lh::truck::fileText(json);
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return 1;
    }
    ++written;
  }
  std::printf("%d files written under %s\n", written, assets.string().c_str());
  return 0;
}
