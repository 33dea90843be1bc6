/*
 * Applies the consent service's current answer to the rewarded videos and lets the player change
 * it; the answer is read afresh each time, not kept here.
 */
#include "drive/AdConsent.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/ConsentService.h"

namespace lh::drive {

bool sponsorClipsAllowed() { return lh::ConsentService::current().canRequestAds(); }

void applyAdConsent() {
  if (lh::GameObject* rewarded = lh::find("Assets/Ads/RewardedVideo"))
    rewarded->setActive(sponsorClipsAllowed());
}

void askAdConsentAgain(std::function<void(bool allowed)> answered) {
  lh::ConsentService::current().showPrivacyOptionsForm(
      [answered = std::move(answered)](const std::optional<lh::ConsentError>& error) {
        if (error) {
          lh::log::error("consent form: " + error->message);
          return;
        }
        // The scene is switched first, so answered runs after the videos are shown or hidden.
        // After an error it is not called at all.
        applyAdConsent();
        if (answered) answered(sponsorClipsAllowed());
      });
}

}  // namespace lh::drive
