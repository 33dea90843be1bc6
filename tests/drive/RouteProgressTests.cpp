// The held job's route on the small driving scene: built from the route pieces, shown on
// coupling, measured as the truck drives it, and cleared when the job ends.
#include "DrivingSceneFixture.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "state/Prefs.h"

#include <string>
#include <vector>

namespace lh::drive {

namespace {

using lh::GameObject;

class Route : public testing::DrivingScene {
 protected:
  void SetUp() override {
    DrivingScene::SetUp();
    state::Prefs::Job::JobID(5);
    state::Prefs::Job::Name("CurtainSide");
    state::Prefs::Job::From("Berlin");
    state::Prefs::Job::To("Munich");
    state::Prefs::Job::Km(250);
  }
  // Drives the truck to a point on the route (the route object is flipped: y -2, z mirrored)
  // and lets one measurement pass.
  void driveTo(Init& init, float x) {
    init.truck->transform().setPosition({x, -2, 0});
    frames(181);
  }
};

TEST_F(Route, AcceptedJobBuildsAHiddenRouteThatCouplingShowsAndMeasures) {
  Init& init = start();
  frames(1);
  init.progress.SetNavigation(true, false);
  GameObject* route = lh::find("NavigationPath");
  ASSERT_NE(route, nullptr);
  EXPECT_FALSE(route->activeSelf());
  std::vector<std::string> pieces;
  for (const auto& child : route->children()) pieces.push_back(child->name());
  EXPECT_EQ(pieces, (std::vector<std::string>{"BerlinExit(Clone)", "MunichEnter(Clone)",
                                              "Main(Clone)", "Berlin-Link(Clone)"}));

  init.progress.SetNavigation(false, true);
  EXPECT_TRUE(route->activeSelf());
  driveTo(init, 50);
  EXPECT_NEAR(init.progress._navPercTotalLength, 400, 1)
      << "the piece with a '-' counts for nothing";
  driveTo(init, 99.9f);
  driveTo(init, 180);
  driveTo(init, 260);
  // Exit done (100) plus 80 % of the main road (160): 65 % of the route.
  EXPECT_NEAR(init.progress._navYuzde, 65, 0.5);
  EXPECT_EQ(init.progress.navperc.front().Name, "BerlinExit(Clone)");
  EXPECT_TRUE(init.progress.navperc.front().Completed);

  driveTo(init, 340);  // the entry piece is measured from its last point back to its first
  EXPECT_GT(init.progress._navYuzde, 84);
  EXPECT_LT(init.progress._navYuzde, 86);

  init.progress.FinishJob();
  lh::freeDestroyed();
  EXPECT_EQ(lh::find("NavigationPath"), nullptr);
  EXPECT_EQ(state::Prefs::NavPercentage(), "");
  EXPECT_EQ(init.progress._navYuzde, 0);
}

TEST_F(Route, RemainingKilometresFollowTheCoveredShare) {
  Init& init = start();
  lh::Text& label = lh::find("UI")->addChild("KmLeft").addComponent<lh::Text>();
  init.progress.KMLeft = &label;
  frames(1);
  init.progress.SetNavigation(true, true);
  driveTo(init, 50);
  driveTo(init, 99.9f);
  driveTo(init, 180);
  driveTo(init, 260);
  EXPECT_EQ(label.text, "87 KM") << "floor(250 - 65 % of 250)";
}

TEST_F(Route, SavedCompletedSegmentsCountFromTheFirstMeasurement) {
  state::Prefs::NavPercentage("Main(Clone):True:500|");
  Init& init = start();
  frames(1);
  init.progress.SetNavigation(true, true);
  frames(61);           // the totals and the saved records come a second after the route is shown
  driveTo(init, -500);  // far from everything: only the saved segment counts
  EXPECT_NEAR(init.progress._navPercFinishedLength, 500, 1e-3);
}

}  // namespace

}  // namespace lh::drive
