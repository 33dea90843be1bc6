// The local advert service keeps the contract an advertising SDK gives a game: answers come
// later, a clip shows once, the reward only for a clip watched through, nothing after destroy.
#include "platform/core/Engine.h"
#include "platform/services/LocalAdService.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace lh {
namespace {

// Each test acts as the clip's player: the service hands its events to the fixture, and the test
// fires them when it wants the clip to end. Load answers arrive with an engine frame, and the
// engine is shared by the process, so it is reset before and after each test.
class LocalAds : public ::testing::Test {
 protected:
  void SetUp() override { Engine::instance().reset(); }
  void TearDown() override { Engine::instance().reset(); }
  void frame() { Engine::instance().frame(1.0 / 60); }

  // A player that keeps the clip's events for the test to report.
  void withPlayer() {
    // Must be called before load(), because without a player a load fails. It keeps only the
    // latest clip's events, and plays counts how often a clip was really started.
    service.player([this](LocalAdService::ClipEvents events) {
      ++plays;
      clip = std::move(events);
    });
  }
  // Loads one clip and returns it (or nullptr with the error kept).
  std::shared_ptr<RewardedAd> load() {
    std::shared_ptr<RewardedAd> loaded;
    int answers = 0;
    // The callback writes to locals by reference, which holds because the frame that delivers the
    // answer runs before this method returns. A successful load clears the error kept from an
    // earlier one.
    service.loadRewardedAd(
        "", {}, [&](std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& failure) {
          ++answers;
          loaded = std::move(ad);
          error = failure;
        });
    EXPECT_EQ(answers, 0) << "a load answers later, never from inside the call";
    frame();
    EXPECT_EQ(answers, 1) << "a load answers exactly once";
    return loaded;
  }

  LocalAdService service;
  LocalAdService::ClipEvents clip;
  std::optional<AdError> error;
  int plays = 0;
};

TEST_F(LocalAds, AClipWatchedThroughEarnsOnceAndThenCloses) {
  withPlayer();
  std::shared_ptr<RewardedAd> ad = load();
  ASSERT_TRUE(ad) << (error ? error->message : "");
  EXPECT_TRUE(ad->canShowAd());
  int earned = 0, closed = 0;
  ad->onAdClosed([&] { ++closed; });
  ad->show([&](const AdReward& reward) {
    ++earned;
    EXPECT_GT(reward.amount, 0);
  });
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(ad->canShowAd()) << "a clip is shown once";
  EXPECT_EQ(earned, 0) << "nothing is earned before the clip ends";
  clip.earned();
  // Players may report an event twice; the reward must still be given once, and the same goes for
  // the close below.
  clip.earned();
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 0);
  clip.closed();
  clip.closed();
  EXPECT_EQ(closed, 1);
  // The second show neither reaches the player nor pays out.
  ad->show([&](const AdReward&) { ++earned; });
  EXPECT_EQ(plays, 1) << "a shown clip cannot be shown again";
}

TEST_F(LocalAds, AClipClosedEarlyEarnsNothing) {
  withPlayer();
  std::shared_ptr<RewardedAd> ad = load();
  ASSERT_TRUE(ad);
  int earned = 0, closed = 0;
  ad->onAdClosed([&] { ++closed; });
  ad->show([&](const AdReward&) { ++earned; });
  // The order is the point: the close settles the clip, so the later reward has nothing left to
  // act on.
  LocalAdService::ClipEvents events = clip;
  events.closed();
  events.earned();  // a player that reports late still earns nothing after the close
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(earned, 0);
}

TEST_F(LocalAds, ADestroyedClipReportsNothing) {
  withPlayer();
  std::shared_ptr<RewardedAd> ad = load();
  ASSERT_TRUE(ad);
  int reports = 0;
  ad->onAdClosed([&] { ++reports; });
  ad->show([&](const AdReward&) { ++reports; });
  // Destroyed while the clip is playing, with the player still holding its events. Both callbacks
  // are set, so either one getting through would be counted.
  ad->destroy();
  clip.earned();
  clip.closed();
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(ad->canShowAd());
}

TEST_F(LocalAds, ProvokedFailuresAndAMissingPlayer) {
  struct Case {
    const char* name;
    bool player;
    LocalAdService::Failure failure;
    bool loads, showable;
  };
  // A load failure gives an error and no clip, while a show failure gives a clip that then says it
  // cannot be shown. A missing player counts as a load failure even when none is provoked.
  const Case cases[] = {
      {"no player", false, LocalAdService::Failure::None, false, false},
      {"failing loads", true, LocalAdService::Failure::Load, false, false},
      {"clips that cannot show", true, LocalAdService::Failure::Show, true, false},
      {"working", true, LocalAdService::Failure::None, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the player set by the case before, as the service lives through the whole table.
    service.player(nullptr);
    if (c.player) withPlayer();
    service.failure(c.failure);
    std::shared_ptr<RewardedAd> ad = load();
    EXPECT_EQ(bool(ad), c.loads);
    EXPECT_EQ(error.has_value(), !c.loads);
    if (error) {
      EXPECT_EQ(error->code, LocalAdService::kNoFill);
    }
    if (ad) {
      EXPECT_EQ(ad->canShowAd(), c.showable);
    }
  }
}

TEST_F(LocalAds, FailuresAreNamedAsScriptsWriteThem) {
  // Name and value must convert both ways without loss; an unknown name gives no value instead of
  // falling back to None.
  for (auto failure : {LocalAdService::Failure::None, LocalAdService::Failure::Load,
                       LocalAdService::Failure::Show})
    EXPECT_EQ(failureNamed(failureName(failure)), failure);
  EXPECT_EQ(failureNamed("sometimes"), std::nullopt);
}

}  // namespace
}  // namespace lh
