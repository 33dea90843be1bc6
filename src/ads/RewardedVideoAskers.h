#pragma once
// The features below this library ask for a rewarded video through links of their own; while
// the manager is shown, those links lead to it, and while it is hidden they are unset, which
// makes every feature hide its video offer.
namespace lh::ads {

class RewardedAdsManager;

void connectAskers(RewardedAdsManager& manager);
// Unsets the links, unless another manager has taken them meanwhile.
void disconnectAskers(const RewardedAdsManager& manager);

}  // namespace lh::ads
