#pragma once
// The rewarded videos of the drive, on "Assets/Ads/RewardedVideo": keeps one advert loaded,
// shows it when a feature asks, and hands the reward to the feature whose kind (`type`) asked
// last. A feature asks through its own link (set here while the object is shown) or by setting
// `type` and calling ShowAd(). The object is shown by the driving scene once the player's
// consent allows adverts and hidden again when it is withdrawn; while it is hidden no feature
// offers a video.
//
// None loaded yet: asking does nothing. Held but not showable: "Ad not loaded" on the asking
// feature's button, which turns inert. A failed load: "Video Error" on the button of the last
// feature that asked, and on the button of any feature that asks while none is held, which
// also starts a new load. A clip closed early gives nothing; every close loads the next one.
// While a clip plays, game time stands still and the scene is silent (ClipPause).
#include "ads/ClipPause.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lh {
class RewardedAd;
}  // namespace lh

namespace lh::ads {

class RewardedAdsManager : public lh::Component {
 public:
  std::shared_ptr<lh::RewardedAd> rewardBasedVideo;
  std::string AndroidAdUnitID = "longhaul-rewarded-android";
  std::string IosAdUnitID = "longhaul-rewarded-ios";
  std::string type;

  void RequestRewardedVideo();
  void ShowAd();
  void RewardUser();
  void OnClosed();
  void OnAdFailedToLoad();

  // A feature's request: its kind, then ShowAd().
  void showFor(const std::string& kind);
  // The ad unit of this platform: empty on any but Android and iOS.
  std::string adUnitId() const;

  void onEnable() override;
  void start() override;
  void onDisable() override;

 private:
  void loaded(std::uint64_t request, std::shared_ptr<lh::RewardedAd> ad, bool failed);
  void dropAdvert();
  void putUpNotice(const char* notice);

  ClipPause pause_;
  bool started_ = false;
  bool loading_ = false;
  std::uint64_t request_ = 0;  // the load whose answer counts; older answers are dropped
};

}  // namespace lh::ads
