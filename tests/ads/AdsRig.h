#pragma once
// The rewarded videos on the game's real scene "Main" (world, UI resources, the sponsor clip),
// headless, with a fresh local advert service and consent service for every case. The player
// answers the sponsor-clip question as each case asks.
#include "ads/RewardedAdsManager.h"
#include "ads/SponsorClip.h"
#include "app/Platform.h"
#include "app/Registration.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/input/Input.h"
#include "platform/services/ConsentService.h"
#include "platform/services/LocalAdService.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "truck/controls/ControlsLinks.h"
#include "world/WorldLayers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace adsrig {

class MainScene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::app::registerAllComponents();
    lh::world::layers::define();
    lh::truck::installDrivingCameraViews();
  }
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::Input::reset();
    lh::truck::ControlsLinks::reset();
    lh::PreferenceStore::openCurrent(":memory:");
    lh::state::Prefs::FirstRun(false);  // no guide in the way
    lh::AdService::install(std::make_unique<lh::LocalAdService>());
    lh::ConsentService::install(std::make_unique<lh::LocalConsentService>());
    platform = lh::app::Platform::open({lh::app::RunMode::Headless, 640, 360});
    ASSERT_TRUE(platform);
    lh::scenes::load("Main");
    frames(10);
  }
  void TearDown() override {
    lh::Engine::instance().loadScene(std::make_unique<lh::Scene>());
    platform.reset();
    lh::resources::releaseUnused();
    lh::AdService::install(nullptr);
    lh::ConsentService::install(nullptr);
  }

 public:
  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      lh::Input::beginFrame();
      lh::Engine::instance().frame(1.0 / 60);
    }
  }
  static void seconds(double value) { frames(int(value * 60 + 0.5)); }

  static lh::GameObject* find(const std::string& path) { return lh::find(path); }
  static bool shown(const std::string& path) {
    const lh::GameObject* object = find(path);
    return object && object->activeInHierarchy();
  }
  template <class T>
  static T* at(const std::string& path) {
    lh::GameObject* object = find(path);
    return object ? object->getComponent<T>() : nullptr;
  }
  static std::string textAt(const std::string& path) {
    const auto* text = at<lh::Text>(path);
    return text ? text->text : "(no text at " + path + ")";
  }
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

  std::unique_ptr<lh::app::Platform> platform;
};

}  // namespace adsrig
