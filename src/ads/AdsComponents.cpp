/*
 * Enters the two advert components in the registry by name and binds field names to their public
 * members: both ad unit ids, the asking kind and the clip's duration.
 */
#include "ads/AdsComponents.h"

#include "ads/RewardedAdsManager.h"
#include "ads/SponsorClip.h"
#include "platform/core/ComponentRegistry.h"

namespace lh::ads {

void registerAdsComponents(lh::ComponentRegistry& registry) {
  registry.add<RewardedAdsManager>("RewardedAdsManager")
      .field("AndroidAdUnitID", &RewardedAdsManager::AndroidAdUnitID)
      .field("IosAdUnitID", &RewardedAdsManager::IosAdUnitID)
      .field("type", &RewardedAdsManager::type);
  registry.add<SponsorClip>("SponsorClip").field("duration", &SponsorClip::duration);
}

}  // namespace lh::ads
