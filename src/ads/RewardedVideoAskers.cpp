/*
 * Points the links of five feature groups at one manager and clears them again. Each link gets a
 * copy of the same closure, which passes the asking kind to showFor. The manager last connected is
 * remembered, so that a disconnect can tell whose links they are.
 */
#include "ads/RewardedVideoAskers.h"

#include "ads/RewardedAdsManager.h"
#include "jobs/JobFunctionsLinks.h"
#include "jobs/JobListLinks.h"
#include "jobs/RescueTruckLinks.h"
#include "platform/core/Ref.h"
#include "truck/controls/ControlsLinks.h"
#include "truck/stations/RepairAndGasLinks.h"

namespace lh::ads {
namespace {

lh::Ref<RewardedAdsManager>& connected() {
  static lh::Ref<RewardedAdsManager> manager;
  return manager;
}

}  // namespace

void connectAskers(RewardedAdsManager& manager) {
  connected() = lh::Ref<RewardedAdsManager>(&manager);
  const auto ask = [self = lh::Ref<RewardedAdsManager>(&manager)](const std::string& kind) {
    if (self) self->showFor(kind);
  };
  truck::ControlsLinks::current().showRewardedVideo = ask;
  jobs::JobListLinks::current().showRewardedVideo = ask;
  jobs::JobFunctionsLinks::current().showRewardedVideo = ask;
  jobs::RescueTruckLinks::current().showRewardedVideo = ask;
  truck::RepairAndGasLinks::current().showRewardedVideo = ask;
}

void disconnectAskers(const RewardedAdsManager& manager) {
  // If manager B connects before manager A disconnects, the links already lead to B, and A's late
  // call must leave them alone.
  if (connected() && connected().get() != &manager) return;
  connected() = {};
  truck::ControlsLinks::current().showRewardedVideo = nullptr;
  jobs::JobListLinks::current().showRewardedVideo = nullptr;
  jobs::JobFunctionsLinks::current().showRewardedVideo = nullptr;
  jobs::RescueTruckLinks::current().showRewardedVideo = nullptr;
  truck::RepairAndGasLinks::current().showRewardedVideo = nullptr;
}

}  // namespace lh::ads
