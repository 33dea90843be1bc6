/*
 * Hands out the installed consent service and implements the local one, whose state is a single
 * integer in the preference store. When there is a question to put, ask gives the presenter a
 * callback that stores the answer and then reports; the paths with nothing to show report through
 * runNextFrame instead.
 */
#include "platform/services/ConsentService.h"

#include "platform/services/NextFrame.h"
#include "platform/store/PreferenceStore.h"

namespace lh {
namespace {

constexpr const char* consentKey = "consent";

std::unique_ptr<ConsentService>& installed() {
  static std::unique_ptr<ConsentService> service;
  return service;
}

}  // namespace

ConsentService& ConsentService::current() {
  // Also covers install(nullptr): the next call makes a fresh local service. Do not hold the
  // reference across install, which destroys the old service.
  if (!installed()) installed() = std::make_unique<LocalConsentService>();
  return *installed();
}

void ConsentService::install(std::unique_ptr<ConsentService> service) {
  installed() = std::move(service);
}

LocalConsentService::Status LocalConsentService::status() const {
  const int stored = PreferenceStore::current().getInt(consentKey, 0);
  // 1 is yes and 2 is no; a missing key or another number counts as not asked yet.
  return stored == 1 ? Status::Granted : stored == 2 ? Status::Denied : Status::Unknown;
}

void LocalConsentService::reset() { PreferenceStore::current().deleteKey(consentKey); }

void LocalConsentService::answer(bool granted) {
  PreferenceStore::current().setInt(consentKey, granted ? 1 : 2);
}

void LocalConsentService::requestConsentInfoUpdate(const ConsentRequestParameters&,
                                                   ConsentCallback done) {
  runNextFrame([done = std::move(done)] { done(std::nullopt); });
}

void LocalConsentService::loadAndShowConsentFormIfRequired(ConsentCallback dismissed) {
  // A missing presenter is no error here, and the status stays Unknown.
  if (status() != Status::Unknown || !presenter_) {
    runNextFrame([dismissed = std::move(dismissed)] { dismissed(std::nullopt); });
    return;
  }
  ask(std::move(dismissed));
}

void LocalConsentService::showPrivacyOptionsForm(ConsentCallback dismissed) {
  if (!presenter_) {
    runNextFrame([dismissed = std::move(dismissed)] {
      dismissed(ConsentError{"there is no consent dialog to ask with"});
    });
    return;
  }
  ask(std::move(dismissed));
}

void LocalConsentService::ask(ConsentCallback dismissed) {
  presenter_([dismissed = std::move(dismissed)](bool granted) {
    // Stored before dismissed runs, so canRequestAds called from there already sees the new
    // answer.
    PreferenceStore::current().setInt(consentKey, granted ? 1 : 2);
    dismissed(std::nullopt);
  });
}

// A "no thanks" means no clips at all: the player said no to adverts, not only to being
// profiled.
bool LocalConsentService::canRequestAds() const { return status() == Status::Granted; }

}  // namespace lh
