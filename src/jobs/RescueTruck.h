#pragma once
// Road assistance on "UI/RescueMenu": a truck that is stuck, overturned or lost off the road is
// brought back for a flat fee, or for a rewarded video. With the trailer coupled the rig goes
// onto the nearest point of the current route, facing the way the route runs, still hitched;
// without a trailer the truck goes to the spawn point of the nearest city. The held job stays.
//
// The holder "UI/RescueMenu" stays shown so that this component is awake from the start: it
// binds the dashboard's "Tow Button" and the free rescue of the dashboard's speed check. The
// dialog is its child "Window", shown from ShowUI to HideUI with the game frozen.
#include "jobs/RescuePlaces.h"
#include "platform/core/Component.h"

#include <string>

namespace lh {
class GameObject;
}  // namespace lh

namespace lh::jobs {

class RescueTruck : public lh::Component {
 public:
  static constexpr int kFee = 500;

  // Freezes the game and opens the dialog with the fee and the place.
  void ShowUI();
  // Resumes the game and closes the dialog.
  void HideUI();
  // Shows a rewarded video of kind "Rescue"; its reward calls Rescue(true).
  void Video();
  // Moves the rig, charges the fee unless isRewarded (money may go below zero: nobody is left
  // stranded by the balance), saves the drive and closes the dialog. With no place to go (no
  // city spawn point) nothing moves and nothing is charged.
  void Rescue(bool isRewarded);

  void awake() override;

 private:
  void bindButtons();
  std::string placeName() const;
  void rescueOntoRoute(lh::GameObject& truck, lh::GameObject& trailer, const RescuePlace& place);
  // False when there is no city to go to.
  bool rescueToCity(lh::GameObject& truck, lh::GameObject* trailer);
};

}  // namespace lh::jobs
