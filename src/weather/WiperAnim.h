#pragma once
// One windscreen wiper ("Wiper1" or "Wiper2" under the truck's "Chassis/Head/Interior/Wiper").
// Its SweepAnimator calls StartFrame when a stroke begins and EndFrame when it ends; a wiper
// switched off with off() finishes its stroke, then parks out of sight.
#include "platform/core/Component.h"

namespace lh::weather {

class WiperAnim : public lh::Component {
 public:
  bool setOff = false;

  void StartFrame();
  // Parks (hides) the wiper when it was switched off during the stroke.
  void EndFrame();
  void off();

  void awake() override;
};

}  // namespace lh::weather
