/*
 * Checks that achievements reported by the truck, garage and job code arrive in the installed
 * GamesService. Each test installs a LocalGamesService, calls connectGamesService to bind the
 * links, reports through a link, runs a frame and reads the result back from the service. Service
 * and links are process-wide, so both tests reset them at the end.
 */
#include "app/ServiceLinks.h"
#include "garage/TruckListLinks.h"
#include "jobs/JobFunctionsLinks.h"
#include "platform/core/Engine.h"
#include "platform/services/GamesService.h"
#include "platform/store/PreferenceStore.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"
#include "truck/damage/DamageLinks.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace lh::app {
namespace {

TEST(ServiceLinks, TheDamagesAchievementsReachTheGamesService) {
  Engine::instance().reset();
  PreferenceStore::openCurrent(":memory:");
  auto owned = std::make_unique<LocalGamesService>();
  // Taken before the move, since owned gives the service away on the next line while the test
  // still has to drive it.
  LocalGamesService& service = *owned;
  GamesService::install(std::move(owned));
  truck::DamageLinks::reset();
  connectGamesService();
  truck::DamageLinks& links = truck::DamageLinks::current();
  EXPECT_FALSE(links.isSignedIn());
  service.switchProfile("Ana");
  EXPECT_TRUE(links.isSignedIn());
  bool confirmed = false;
  links.reportAchievement("longhaul.careless_driver", 100, [&](bool ok) { confirmed = ok; });
  // The answer is read only after a frame, so one delivered during the frame counts too.
  Engine::instance().frame(1.0 / 60);
  EXPECT_TRUE(confirmed);
  std::vector<AchievementState> states;
  service.loadAchievements([&](const std::vector<AchievementState>& s) { states = s; });
  Engine::instance().frame(1.0 / 60);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].id, "longhaul.careless_driver");
  GamesService::install(nullptr);
  truck::DamageLinks::reset();
  Engine::instance().reset();
}

TEST(ServiceLinks, OwningEveryTruckAndEachPayoutReachTheGamesService) {
  Engine::instance().reset();
  PreferenceStore::openCurrent(":memory:");
  auto owned = std::make_unique<LocalGamesService>();
  LocalGamesService& service = *owned;
  GamesService::install(std::move(owned));
  connectGamesService();
  std::vector<bool> answers;
  garage::TruckListLinks::current().reportOwnership("AllTrucks",
                                                    [&](bool ok) { answers.push_back(ok); });
  service.switchProfile("Ana");
  garage::TruckListLinks::current().reportOwnership("AllTrucks",
                                                    [&](bool ok) { answers.push_back(ok); });
  state::Prefs::CompetedJobs(1);
  // With one completed job stored just before, this call is expected to report "ontheroad" and set
  // Jobs1Reported to 1.
  jobs::JobFunctionsLinks::current().socialKora();
  Engine::instance().frame(1.0 / 60);
  EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "signed out, nothing is taken";
  std::vector<std::string> ids;
  service.loadAchievements([&](const std::vector<AchievementState>& states) {
    for (const AchievementState& s : states) ids.push_back(s.id);
  });
  Engine::instance().frame(1.0 / 60);
  // Sorting makes the check independent of the service's order; uppercase "AllTrucks" sorts before
  // "ontheroad".
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"AllTrucks", "ontheroad"}));
  EXPECT_EQ(state::PlainKeys::Jobs1Reported.get(), 1);
  GamesService::install(nullptr);
  garage::TruckListLinks::reset();
  jobs::JobFunctionsLinks::reset();
  Engine::instance().reset();
}

}  // namespace
}  // namespace lh::app
