// How the real trucks pull, hold their speed and stop with real trailers: each truck with its
// lightest and its heaviest trailer, on the game's resources. The full table of every pair is
// the truck_pairs benchmark's.
#include <gtest/gtest.h>

#include <algorithm>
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
};

void PrintTo(const Pair& pair, std::ostream* out) {
  *out << pair.truck << " with '" << pair.trailer << "'";
}

std::vector<Pair> lightestAndHeaviestPairs() {
  const auto& trailers = lh::truck::trailerDesigns();
  auto byMass = [](const auto& a, const auto& b) { return a.mass < b.mass; };
  const auto lightest = std::min_element(trailers.begin(), trailers.end(), byMass);
  const auto heaviest = std::max_element(trailers.begin(), trailers.end(), byMass);
  std::vector<Pair> pairs;
  for (const lh::truck::TruckDesign& truck : lh::truck::truckDesigns()) {
    pairs.push_back({truck.name, lightest->name});
    pairs.push_back({truck.name, heaviest->name});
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
  // The weakest tractor with the 30 t heavy-haul trailer is the slow end, the strongest with
  // the 15 t car transporter the quick one.
  EXPECT_GE(f.to80, 15.0f);
  EXPECT_LE(f.to80, 65.0f);
  EXPECT_GE(f.topSpeed, f.governedSpeed - 1.0f);
  EXPECT_LE(f.topSpeed, f.governedSpeed + 0.5f);
  EXPECT_GE(f.braking, 5.0f);
  EXPECT_LE(f.braking, 6.0f);
  EXPECT_TRUE(f.stable()) << "swing " << f.swing << " deg, after 10 s " << f.settled
                          << " deg, hitch gap " << f.gap << " m";
}

INSTANTIATE_TEST_SUITE_P(EveryTruck, RigOnTheFlat, ::testing::ValuesIn(lightestAndHeaviestPairs()),
                         [](const ::testing::TestParamInfo<Pair>& test) {
                           return test.param.truck + "_" + test.param.trailer;
                         });

}  // namespace
