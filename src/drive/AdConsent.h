#pragma once
// The player's answer to the sponsor-clip question and what it switches. While it allows
// adverts the rewarded videos ("Assets/Ads/RewardedVideo") are shown and the features offer a
// clip; otherwise they are hidden and only the paid ways are offered. The settings change the
// answer through askAdConsentAgain (the same question, with the answer given before forgotten).
#include <functional>

namespace lh::drive {

bool sponsorClipsAllowed();

// Shows or hides the rewarded videos of the running scene after the answer.
void applyAdConsent();

// Asks again; once answered the new answer takes effect and `answered` (if any) hears whether
// clips are allowed now. A failure to ask is logged and changes nothing.
void askAdConsentAgain(std::function<void(bool allowed)> answered = {});

}  // namespace lh::drive
