#pragma once
// The rewarded videos on the game's real scene "Main" (world, UI resources, the sponsor clip),
// headless, with a fresh local advert service and consent service for every case. The player
// answers the sponsor-clip question as each case asks.
#include "ads/RewardedAdsManager.h"
#include "ads/SponsorClip.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/services/ConsentService.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/Selectable.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"
#include "truck/controls/ControlsLinks.h"

#include <memory>
#include <string>

namespace adsrig {

class MainScene : public lh::test::MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    lh::truck::ControlsLinks::reset();
    lh::AdService::install(std::make_unique<lh::LocalAdService>());
    lh::ConsentService::install(std::make_unique<lh::LocalConsentService>());
    load(10);
  }
  void TearDown() override {
    MainSceneTest::TearDown();
    lh::AdService::install(nullptr);
    lh::ConsentService::install(nullptr);
  }

 public:
  static void seconds(double value) { frames(int(value * 60 + 0.5)); }

  // A shown, interactable button at the path: something the player can press.
  static bool pressable(const std::string& path) {
    const auto* button = at<lh::Button>(path);
    return shown(path) && button && button->interactable;
  }
  static void press(const std::string& path) {
    auto* button = at<lh::Button>(path);
    ASSERT_TRUE(button) << path;
    ASSERT_TRUE(shown(path)) << path << " is not on screen";
    button->click();
  }

  // The sponsor-clip question is up within the first frames; the answer takes a frame more.
  void answerConsent(bool yes) {
    ASSERT_TRUE(shown("UI/Consent/Panel"));
    press(yes ? "UI/Consent/Panel/Accept" : "UI/Consent/Panel/Decline");
    frames(3);  // the manager starts, its first load answers
  }

  static lh::ads::RewardedAdsManager* manager() {
    return at<lh::ads::RewardedAdsManager>("Assets/Ads/RewardedVideo");
  }
  static lh::ads::SponsorClip* clip() { return at<lh::ads::SponsorClip>("SponsorClip"); }
  static bool advertReady() {
    const auto* ads = manager();
    return ads && ads->rewardBasedVideo && ads->rewardBasedVideo->canShowAd();
  }
  static lh::LocalAdService& adService() { return *lh::localAdService(); }
};

}  // namespace adsrig
