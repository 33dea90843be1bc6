#pragma once
// The advert service of this build: rewarded clips are sponsor cards that ship with the game,
// played full screen by a player the game provides (`player`), so nothing is fetched and no
// ad unit is needed (any id serves, the empty one too). A load answers on the next frame; a
// clip can be shown once; its player reports the end of the countdown (earned) and the close.
// Without a player a load fails, as a real SDK's does without fill.
//
// Failures a test or a scripted session provokes with `failure`: every load fails, or loaded
// clips cannot be shown. They last for the run and are never saved.
#include "platform/services/AdService.h"

#include <memory>
#include <optional>
#include <string_view>

namespace lh {

class LocalAdService final : public AdService {
 public:
  // What a playing clip reports, each at most once: the end of its countdown, then its close
  // (after earning or early without it). Reports come in frames after the clip began.
  struct ClipEvents {
    std::function<void()> earned;
    std::function<void()> closed;
  };
  using Player = std::function<void(ClipEvents events)>;

  enum class Failure { None, Load, Show };
  static constexpr int kNoFill = 3;  // the error code of a failed load

  LocalAdService();

  void player(Player value);
  bool hasPlayer() const;
  void failure(Failure value);
  Failure failure() const;

  void loadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                      RewardedAdLoadCallback done) override;

  // Shared with the clips it loaded, which may outlive it.
  struct State {
    Player player;
    Failure failure = Failure::None;
  };

 private:
  std::shared_ptr<State> state_;
};

// "none", "load", "show" (the words scripts use).
std::string_view failureName(LocalAdService::Failure failure);
std::optional<LocalAdService::Failure> failureNamed(std::string_view name);

// The installed service when it is the local one, otherwise nullptr.
LocalAdService* localAdService();

}  // namespace lh
