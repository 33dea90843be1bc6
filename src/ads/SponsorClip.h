#pragma once
// The player of the local advert service's rewarded clips, on "SponsorClip" (a canvas drawn
// over every other): it offers itself to the service when it wakes and plays each clip on its
// child "Panel", one sponsor card after another. A clip runs `duration` seconds of real time,
// since the game may stand paused beneath it, with a countdown; at its end the reward is
// earned and the card says so. "Panel/Close" ends the clip at any moment, before the end
// without the reward. The panel covers the screen, so no touch reaches the game meanwhile.
#include "ads/SponsorCards.h"
#include "platform/core/Component.h"
#include "platform/services/LocalAdService.h"

namespace lh::ads {

class SponsorClip : public lh::Component {
 public:
  float duration = 5;

  void awake() override;
  void onDestroy() override;
  void update() override;

  void play(lh::LocalAdService::ClipEvents events);
  bool playing() const { return playing_; }

 private:
  void close();
  void dress(const SponsorCard& card);
  void showProgress();
  lh::GameObject* panel() const;

  lh::LocalAdService::ClipEvents events_;
  float elapsed_ = 0;
  bool playing_ = false;
  bool earned_ = false;
  std::size_t card_ = 0;  // the card of the next clip
};

}  // namespace lh::ads
