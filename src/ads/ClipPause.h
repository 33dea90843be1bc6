#pragma once
// While a sponsor clip plays the drive holds still and is silent: game time stops and every sound
// of the scene that was heard is muted; when the clip closes each comes back as it was.
#include "platform/core/Ref.h"

#include <vector>

namespace lh {
class AudioSource;
class Scene;
}  // namespace lh

namespace lh::ads {

class ClipPause {
 public:
  // Stops game time and mutes the scene's sounds; while held, a second hold changes nothing.
  void hold(lh::Scene& scene);
  // Gives the time scale back, unless something set the game going meanwhile (a reward that
  // closes a frozen dialog), and unmutes the sounds the hold muted, leaving muted the others.
  void release();
  bool holding() const { return holding_; }

 private:
  bool holding_ = false;
  float timeScale_ = 1;
  std::vector<lh::Ref<lh::AudioSource>> muted_;
};

}  // namespace lh::ads
