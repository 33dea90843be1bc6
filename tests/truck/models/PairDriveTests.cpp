// How the real trucks pull, hold their speed and stop with real trailers, on the game's
// resources: the corners of the truck and trailer table. The full table of every pair is
// the truck_pairs benchmark's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "PairDrive.h"
#include "app/Registration.h"
#include "platform/core/Paths.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "truck/models/Designs.h"

namespace {

using namespace lh;

struct Pair {
  std::string truck, trailer;
  int hp = 0;
  float mass = 0.0f;  // kg, tractor and loaded trailer
  float hpPerTonne() const { return float(hp) / (mass / 1000.0f); }
  // Seconds to 80 km/h if every rated horsepower went into speed, with nothing to push against.
  float idealTo80() const {
    const float v = 80.0f / 3.6f;
    return 0.5f * mass * v * v / (float(hp) * 745.7f);
  }
};

void PrintTo(const Pair& pair, std::ostream* out) {
  *out << pair.truck << " with '" << pair.trailer << "'";
}

// The corners of the table: every truck with the lightest and the heaviest trailer, and every
// trailer behind the weakest and the strongest truck.
std::vector<Pair> extremePairs() {
  using lh::truck::TrailerDesign, lh::truck::TruckDesign;
  const auto& trucks = lh::truck::truckDesigns();
  const auto& trailers = lh::truck::trailerDesigns();
  auto [lightest, heaviest] =
      std::minmax_element(trailers.begin(), trailers.end(),
                          [](const auto& a, const auto& b) { return a.mass < b.mass; });
  auto [weakest, strongest] =
      std::minmax_element(trucks.begin(), trucks.end(),
                          [](const auto& a, const auto& b) { return a.figures.hp < b.figures.hp; });
  std::vector<Pair> pairs;
  auto add = [&](const TruckDesign& truck, const TrailerDesign& trailer) {
    const bool known = std::any_of(pairs.begin(), pairs.end(), [&](const Pair& p) {
      return p.truck == truck.name && p.trailer == trailer.name;
    });
    if (!known)
      pairs.push_back(
          {truck.name, trailer.name, truck.figures.hp, truck.figures.mass + trailer.mass});
  };
  for (const TruckDesign& truck : trucks) {
    add(truck, *lightest);
    add(truck, *heaviest);
  }
  for (const TrailerDesign& trailer : trailers) {
    add(*weakest, trailer);
    add(*strongest, trailer);
  }
  return pairs;
}

class RigOnTheFlat : public ::testing::TestWithParam<Pair> {
 protected:
  static void SetUpTestSuite() { app::registerAllComponents(); }
  void SetUp() override {
    paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    renderer_ = std::make_unique<Renderer>(makeNullDevice());
    system_ = std::make_unique<RenderSystem>(*renderer_, [] { return glm::ivec2(64, 64); });
  }
  void TearDown() override {
    resources::releaseUnused();
    system_.reset();
    clearRenderContent();
  }

 private:
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RenderSystem> system_;
};

// Pulls away by engine power alone (no car's sprint, no stall behind a lorry's damping),
// reaches the limiter on the flat, stays stable in a lane change there and stops at the
// deceleration of a truck's service brakes.
TEST_P(RigOnTheFlat, PullsLikeATruckAndBrakesLikeOne) {
  const Pair pair = GetParam();
  pairdrive::Options options;
  options.frameSeconds = 1.0 / 30.0;
  const pairdrive::Figures f = pairdrive::drive(pair.truck, pair.trailer, options);
  ASSERT_TRUE(f.loaded);
  EXPECT_GT(f.to60, 6.0f);
  EXPECT_GT(f.to80, f.to60);
  // A loaded rig of typical power takes about 20-40 s to 80 km/h. Below 15 hp a tonne (the
  // weaker tractors with the heavier trailers) no engine of that power gets there in 40 s; such
  // a rig still puts at least 45 % of its rated power into speed, the rest going to the air,
  // the tyres and the gear changes.
  EXPECT_GE(f.to80, 18.0f) << pair.hpPerTonne() << " hp/t";
  if (pair.hpPerTonne() >= 15.0f) {
    EXPECT_LE(f.to80, 40.0f) << pair.hpPerTonne() << " hp/t";
  } else {
    EXPECT_LE(f.to80, pair.idealTo80() / 0.45f) << pair.hpPerTonne() << " hp/t";
  }
  EXPECT_GE(f.topSpeed, f.governedSpeed - 1.0f);
  EXPECT_LE(f.topSpeed, f.governedSpeed + 0.5f);
  EXPECT_GE(f.braking, 5.0f);
  EXPECT_LE(f.braking, 6.0f);
  EXPECT_TRUE(f.stable()) << "swing " << f.swing << " deg, after 10 s " << f.settled
                          << " deg, hitch gap " << f.gap << " m";
}

INSTANTIATE_TEST_SUITE_P(EveryTruck, RigOnTheFlat, ::testing::ValuesIn(extremePairs()),
                         [](const ::testing::TestParamInfo<Pair>& test) {
                           std::string name = test.param.truck + "_" + test.param.trailer;
                           std::erase_if(name, [](char c) { return !std::isalnum(c) && c != '_'; });
                           return name;
                         });

}  // namespace
