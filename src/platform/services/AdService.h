#pragma once
// Rewarded video adverts as an advertising SDK offers them to a game, so a phone build can plug
// a real one in behind the same calls:
//   loadRewardedAd(unit, request, done)  done comes once: with an advert, or with an error
//   ad->canShowAd()                       whether the held advert can be shown now
//   ad->show(earned)                      full screen; earned only when the player watched it
//                                         through, never for one closed early
//   ad->onAdClosed(handler)               after the full-screen advert is gone, earned or not
//   ad->destroy()                         releases it; it shows and reports nothing more
// Every answer arrives on the game's main thread and never from inside the call that caused it
// (an adapter for an SDK that reports on its own threads passes the reports over first), so the
// game handles them as it handles a button.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lh {

// A default request: the game targets nothing.
struct AdRequest {};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;

  virtual bool canShowAd() const = 0;
  virtual void show(std::function<void(const AdReward&)> earned) = 0;
  virtual void onAdClosed(std::function<void()> handler) = 0;
  virtual void destroy() = 0;
};

using RewardedAdLoadCallback =
    std::function<void(std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error)>;

class AdService {
 public:
  virtual ~AdService() = default;

  // The service the game uses: a LocalAdService until another one is installed.
  static AdService& current();
  static void install(std::unique_ptr<AdService> service);

  virtual void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                              RewardedAdLoadCallback done) = 0;
};

}  // namespace lh
