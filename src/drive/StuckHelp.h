#pragma once
// Notices a driven truck that stands still with the gas held, engine running and handbrake off
// (against a barrier, a lamp post or in the ditch) and, after `stuckSeconds`, offers a way out on
// its child "Panel": "Reset" puts the truck (and a coupled trailer) back in the slow lane of the
// nearest road, facing along it; "Rescue" opens the road assistance, shown only once that part
// of the game has set its link; "Close" dismisses the offer until the truck has moved again.
#include "platform/core/Component.h"

namespace lh {
class RectTransform;
class VehicleController;
}  // namespace lh

namespace lh::drive {

class StuckHelp : public lh::Component {
 public:
  float stuckSeconds = 4.0f;   // of game time with the gas held and the truck standing
  float standingSpeed = 2.0f;  // km/h; below it the truck counts as standing
  float movedSpeed = 8.0f;     // km/h; above it a dismissed offer may come again

  // Whether the offer is on screen.
  bool offered() const;
  // Moves the driven truck to the nearest slow lane; false when there is no truck or road.
  bool ResetToRoad();

  void awake() override;
  void update() override;

 private:
  void watch(const lh::VehicleController& truck);
  void offer();
  void withdraw();
  lh::RectTransform* resetRect() const;
  float stuckFor_ = 0.0f;
  float resetBeside_ = 0.0f;
  bool dismissed_ = false;
};

}  // namespace lh::drive
