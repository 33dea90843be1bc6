// Drives every truck model with every trailer model on a flat test ground (see
// tests/truck/models/PairDrive.h): 0-60 and 0-80 km/h at full throttle, the top speed on the
// flat, the trailer's widest swing in a lane change at that speed and what is left of it after
// 10 s (it must settle, not grow), the widest gap at the hitch (the joint must hold), and the
// mean braking from 80 to 10 km/h at full pedal.
//   truck_pairs [truck]        (all seven trucks when none is named)
// Exits non-zero when a pair is unstable: the swing has not died down to a quarter of the lane
// change's (or 1 degree) after 10 s, or the hitch opened by 10 cm or more.
#include <cstdio>
#include <string>

#include "app/Registration.h"
#include "platform/core/Paths.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "truck/models/Designs.h"

#include "PairDrive.h"

namespace {

using namespace lh;

void printRow(const std::string& truck, const std::string& trailer, const pairdrive::Figures& f) {
  std::printf("%-9s %-16s %6.1f %6.1f %6.1f %6.0f %6.2f %7.2f %7.2f %6.3f%s\n", truck.c_str(),
              ("'" + trailer + "'").c_str(), f.to60, f.to80, f.topSpeed, f.governedSpeed, f.braking,
              f.swing, f.settled, f.gap, f.stable() ? "" : "  UNSTABLE");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
  app::registerAllComponents();
  Renderer renderer(makeNullDevice());
  RenderSystem system(renderer, [] { return glm::ivec2(64, 64); });
  int unstable = 0;
  std::printf("%-9s %-16s %6s %6s %6s %6s %6s %7s %7s %6s\n", "truck", "trailer", "0-60 s",
              "0-80 s", "top", "gov", "brake", "swing", "after", "gap m");
  std::printf("%-9s %-16s %6s %6s %6s %6s %6s %7s %7s %6s\n", "", "", "", "", "km/h", "km/h",
              "m/s2", "deg", "10s deg", "");
  for (const lh::truck::TruckDesign& t : lh::truck::truckDesigns()) {
    if (argc > 1 && t.name != argv[1]) continue;
    for (const lh::truck::TrailerDesign& d : lh::truck::trailerDesigns()) {
      const pairdrive::Figures f = pairdrive::drive(t.name, d.name);
      unstable += f.stable() ? 0 : 1;
      printRow(t.name, d.name, f);
    }
  }
  std::printf("%d unstable pairs; -1 s: never reached\n", unstable);
  return unstable == 0 ? 0 : 1;
}
