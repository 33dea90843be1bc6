#pragma once
// The cab view's reach into the cab's suspension joint on the truck's "Chassis/Head": the link
// is called with the cab object; unset, the step is skipped (and logged once), as a missing
// optional object is. installDrivingCameraViews() points it at the cab's ConfigurableJoint.
#include "platform/core/Link.h"
#include "platform/physics/PhysicsTypes.h"

namespace lh {
class GameObject;
}

namespace lh::truck {

struct CabViewLinks {
  // The angular drives of the cab's joint: about y and z together, and about x.
  lh::Link<void(lh::GameObject& head, const lh::JointDrive& yz, const lh::JointDrive& x)>
      cabSuspension{"CabViewLinks.cabSuspension"};

  static CabViewLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::truck
