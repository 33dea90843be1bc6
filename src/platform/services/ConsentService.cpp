#include "platform/services/ConsentService.h"

#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"

#include <vector>

namespace lh {
namespace {

constexpr const char* consentKey = "consent";

std::unique_ptr<ConsentService>& installed() {
  static std::unique_ptr<ConsentService> service;
  return service;
}

// Work handed to the next frame, run at its start by an engine system made on first use.
class NextFrame final : public EngineSystem {
 public:
  static NextFrame& instance() {
    static NextFrame queue;
    // Joined again on each use: tests reset the engine's systems between cases.
    Engine::instance().addSystem(queue);
    return queue;
  }
  void add(std::function<void()> work) { pending_.push_back(std::move(work)); }
  void beginFrame() override {
    std::vector<std::function<void()>> due = std::move(pending_);
    pending_.clear();
    for (const auto& work : due) work();
  }
  void sceneUnloading(Scene&) override { pending_.clear(); }

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace

void runNextFrame(std::function<void()> work) { NextFrame::instance().add(std::move(work)); }

ConsentService& ConsentService::current() {
  if (!installed()) installed() = std::make_unique<LocalConsentService>();
  return *installed();
}

void ConsentService::install(std::unique_ptr<ConsentService> service) {
  installed() = std::move(service);
}

LocalConsentService::Status LocalConsentService::status() const {
  const int stored = PreferenceStore::current().getInt(consentKey, 0);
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
  if (status() != Status::Unknown || !presenter_) {
    runNextFrame([dismissed = std::move(dismissed)] { dismissed(std::nullopt); });
    return;
  }
  presenter_([dismissed = std::move(dismissed)](bool granted) {
    PreferenceStore::current().setInt(consentKey, granted ? 1 : 2);
    dismissed(std::nullopt);
  });
}

bool LocalConsentService::canRequestAds() const {
  // Our sponsor clips are not personalised, so a "no" still allows them, as a "no" to
  // personalisation does with the usual SDKs; only an open question holds them back.
  return status() != Status::Unknown;
}

}  // namespace lh
