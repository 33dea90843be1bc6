#pragma once
// The cab view's reach into the cab's suspension joint on the truck's "Chassis/Head": the link
// is called with the cab object; unset, the step is skipped, as a missing optional object is.
// installDrivingCameraViews() points it at the cab's ConfigurableJoint.
#include <functional>

#include "platform/physics/PhysicsTypes.h"

namespace lh {
class GameObject;
}

namespace lh::truck {

struct CabViewLinks {
  // The angular drives of the cab's joint: about y and z together, and about x.
  std::function<void(lh::GameObject& head, const lh::JointDrive& yz, const lh::JointDrive& x)>
      cabSuspension;

  static CabViewLinks& current();
};

}  // namespace lh::truck
