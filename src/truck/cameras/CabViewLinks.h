#pragma once
// The cab view's reach into parts that live in other folders and are not in the build yet: the
// dashboard's DashboardInputs ("UI/DashBoard"), the driving-scene controller Init (on the main
// camera) and the cab's suspension joint ("Chassis/Head" of the truck). Each link is called with
// the object that carries the part; an unset link is skipped, as a missing optional object is.
// Once those parts land, their owners set these links (or the cab view writes their fields).
#include <functional>

#include "platform/physics/PhysicsTypes.h"

namespace lh {
class GameObject;
}

struct CabViewLinks {
  // isInside, RPMNeedle and KmhNeedle of the DashboardInputs; a null needle clears the field.
  std::function<void(lh::GameObject& dashboard, bool inside, lh::GameObject* rpmNeedle,
                     lh::GameObject* kmhNeedle)>
      dashboard;
  // isInside (route label) and isInterior (cab glow) of Init.
  std::function<void(lh::GameObject& mainCamera, bool inside)> initInside;
  std::function<void(lh::GameObject& mainCamera, bool interior)> initInterior;
  // The angular drives of the cab's joint: about y and z together, and about x.
  std::function<void(lh::GameObject& head, const lh::JointDrive& yz, const lh::JointDrive& x)>
      cabSuspension;

  static CabViewLinks& current();
};
