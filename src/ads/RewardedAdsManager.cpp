#include "ads/RewardedAdsManager.h"

#include "ads/RewardKinds.h"
#include "ads/RewardedVideoAskers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/services/AdService.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include <exception>

namespace lh::ads {
namespace {

// A failure inside the manager leaves the feature without its reward and the game running.
template <class Step>
void guarded(const char* doing, Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    lh::log::warning(std::string("rewarded video: ") + doing + " failed: " + e.what());
  } catch (...) {
    lh::log::warning(std::string("rewarded video: ") + doing + " failed");
  }
}

}  // namespace

std::string RewardedAdsManager::adUnitId() const {
#if defined(__ANDROID__)
  return AndroidAdUnitID;
#elif defined(__APPLE__) && TARGET_OS_IOS
  return IosAdUnitID;
#else
  return {};
#endif
}

void RewardedAdsManager::onEnable() {
  connectAskers(*this);
  // Switched on again after the player allowed clips once more: the first load came long ago.
  if (started_) RequestRewardedVideo();
}

void RewardedAdsManager::start() {
  started_ = true;
  RequestRewardedVideo();
}

void RewardedAdsManager::onDisable() {
  disconnectAskers(*this);
  ++request_;
  loading_ = false;
  dropAdvert();  // a dropped clip reports no close: the game is given back here
  pause_.release();
}

void RewardedAdsManager::dropAdvert() {
  if (rewardBasedVideo) rewardBasedVideo->destroy();
  rewardBasedVideo.reset();
}

void RewardedAdsManager::RequestRewardedVideo() {
  guarded("loading", [this] {
    dropAdvert();
    const std::uint64_t request = ++request_;
    loading_ = true;
    lh::AdService::current().loadRewardedAd(
        adUnitId(), lh::AdRequest{},
        [self = lh::Ref<RewardedAdsManager>(this), request](
            std::shared_ptr<lh::RewardedAd> ad, const std::optional<lh::AdError>& error) {
          if (self) self->loaded(request, std::move(ad), error.has_value());
        });
  });
}

void RewardedAdsManager::loaded(std::uint64_t request, std::shared_ptr<lh::RewardedAd> ad,
                                bool failed) {
  if (request != request_) {
    if (ad) ad->destroy();
    return;
  }
  loading_ = false;
  if (failed || !ad) {
    if (ad) ad->destroy();
    OnAdFailedToLoad();
    return;
  }
  rewardBasedVideo = std::move(ad);
  rewardBasedVideo->onAdClosed([self = lh::Ref<RewardedAdsManager>(this)] {
    if (self) self->OnClosed();
  });
}

void RewardedAdsManager::showFor(const std::string& kind) {
  type = kind;
  ShowAd();
}

void RewardedAdsManager::ShowAd() {
  guarded("showing", [this] {
    if (!rewardBasedVideo) {
      // A failed load would otherwise leave the video dead for the rest of the drive (only a
      // close loads again) with a button that does nothing: say so and try once more.
      if (loading_) return;
      putUpNotice("Video Error");
      RequestRewardedVideo();
      return;
    }
    if (!rewardBasedVideo->canShowAd()) {
      putUpNotice("Ad not loaded");
      return;
    }
    rewardBasedVideo->show([self = lh::Ref<RewardedAdsManager>(this)](const lh::AdReward&) {
      if (self) self->RewardUser();
    });
    // The service answers later, never from inside show: the clip is up from this frame.
    if (lh::Scene* scene = gameObject().scene()) pause_.hold(*scene);
  });
}

void RewardedAdsManager::RewardUser() {
  guarded("rewarding", [this] {
    const RewardKind* kind = findRewardKind(type);
    lh::Scene* scene = gameObject().scene();
    if (kind && scene) kind->reward(*scene);
  });
}

void RewardedAdsManager::OnClosed() {
  pause_.release();
  RequestRewardedVideo();
}

void RewardedAdsManager::OnAdFailedToLoad() {
  guarded("telling of a failed load", [this] { putUpNotice("Video Error"); });
}

void RewardedAdsManager::putUpNotice(const char* notice) {
  const RewardKind* kind = findRewardKind(type);
  lh::Scene* scene = gameObject().scene();
  if (!kind || !scene) return;
  lh::GameObject* text = scene->find(kind->noticeText);
  if (auto* label = text ? text->getComponent<lh::Text>() : nullptr) label->text = notice;
  lh::GameObject* button = scene->find(kind->noticeButton);
  if (auto* control = button ? button->getComponent<lh::Selectable>() : nullptr)
    control->interactable = false;
}

}  // namespace lh::ads
