#include "app/ServiceLinks.h"
#include "platform/core/Engine.h"
#include "platform/services/GamesService.h"
#include "platform/store/PreferenceStore.h"
#include "truck/damage/DamageLinks.h"

#include <gtest/gtest.h>

namespace lh::app {
namespace {

TEST(ServiceLinks, TheDamagesAchievementsReachTheGamesService) {
  Engine::instance().reset();
  PreferenceStore::openCurrent(":memory:");
  auto owned = std::make_unique<LocalGamesService>();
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

}  // namespace
}  // namespace lh::app
