/*
 * Hands rewarded clips to a player supplied by the game and relays what it reports. loadRewardedAd
 * waits a frame, then answers with an error or a clip; showing the clip starts the player, whose
 * two reports reach the callbacks given to show and onAdClosed. The service owns the State, while
 * clips and waiting loads hold it weakly, so replacing the service makes its remaining clips
 * unshowable.
 */
#include "platform/services/LocalAdService.h"

#include "platform/services/NextFrame.h"

#include <array>
#include <utility>

namespace lh {
namespace {

std::unique_ptr<AdService>& installed() {
  static std::unique_ptr<AdService> service;
  return service;
}

// One sponsor clip: shown at most once, and once destroyed it reports nothing more.
class LocalRewardedAd final : public RewardedAd,
                              public std::enable_shared_from_this<LocalRewardedAd> {
 public:
  explicit LocalRewardedAd(std::weak_ptr<LocalAdService::State> service)
      : service_(std::move(service)) {}

  bool canShowAd() const override {
    const auto service = service_.lock();
    // Failure::Load does not matter here: a clip loaded before that failure was set can still be
    // shown.
    return service && service->player && service->failure != LocalAdService::Failure::Show &&
           !shown_ && !destroyed_;
  }

  void show(std::function<void(const AdReward&)> earned) override {
    if (!canShowAd()) return;
    shown_ = true;
    earned_ = std::move(earned);
    // The player may keep these callbacks longer than the clip lives. Holding the clip weakly
    // means they neither extend its life nor reach a dead object, so whoever loaded the clip must
    // keep it until the close to hear the reports.
    const std::weak_ptr<LocalRewardedAd> self = weak_from_this();
    service_.lock()->player({[self] {
                               if (auto ad = self.lock()) ad->reportEarned();
                             },
                             [self] {
                               if (auto ad = self.lock()) ad->reportClosed();
                             }});
  }

  void onAdClosed(std::function<void()> handler) override { closed_ = std::move(handler); }

  void destroy() override {
    destroyed_ = true;
    earned_ = nullptr;
    closed_ = nullptr;
  }

 private:
  // Each report is taken out before it runs, so a second report of either kind does nothing.
  void reportEarned() {
    // The callback runs from a local, so it may call destroy() without freeing itself in mid-call.
    if (auto earned = std::exchange(earned_, nullptr)) earned(AdReward{"SponsorClip", 1});
  }
  void reportClosed() {
    earned_ = nullptr;  // nothing is earned after the close
    if (auto closed = std::exchange(closed_, nullptr)) closed();
  }

  std::weak_ptr<LocalAdService::State> service_;
  std::function<void(const AdReward&)> earned_;
  std::function<void()> closed_;
  bool shown_ = false;
  bool destroyed_ = false;
};

// Both name lookups below read this table, so a new Failure value needs a row here and a larger
// array size.
constexpr std::array<std::pair<LocalAdService::Failure, std::string_view>, 3> kFailureNames{{
    {LocalAdService::Failure::None, "none"},
    {LocalAdService::Failure::Load, "load"},
    {LocalAdService::Failure::Show, "show"},
}};

}  // namespace

AdService& AdService::current() {
  if (!installed()) installed() = std::make_unique<LocalAdService>();
  return *installed();
}

// References taken from current() end with the service replaced here. Installing null makes the
// next current() create a fresh LocalAdService.
void AdService::install(std::unique_ptr<AdService> service) { installed() = std::move(service); }

LocalAdService* localAdService() { return dynamic_cast<LocalAdService*>(&AdService::current()); }

LocalAdService::LocalAdService() : state_(std::make_shared<State>()) {}

void LocalAdService::player(Player value) { state_->player = std::move(value); }
bool LocalAdService::hasPlayer() const { return bool(state_->player); }
void LocalAdService::failure(Failure value) { state_->failure = value; }
LocalAdService::Failure LocalAdService::failure() const { return state_->failure; }

void LocalAdService::loadRewardedAd(const std::string&, const AdRequest&,
                                    RewardedAdLoadCallback done) {
  // Player and failure are read when the answer is due, so changing either right after the call
  // still affects this load.
  runNextFrame([state = std::weak_ptr<State>(state_), done = std::move(done)] {
    const auto service = state.lock();
    if (!service || !service->player || service->failure == Failure::Load) {
      done(nullptr, AdError{kNoFill, "no sponsor clip to show"});
      return;
    }
    done(std::make_shared<LocalRewardedAd>(state), std::nullopt);
  });
}

std::string_view failureName(LocalAdService::Failure failure) {
  for (const auto& [value, name] : kFailureNames)
    if (value == failure) return name;
  return "none";
}

std::optional<LocalAdService::Failure> failureNamed(std::string_view name) {
  for (const auto& [value, text] : kFailureNames)
    if (text == name) return value;
  return std::nullopt;
}

}  // namespace lh
