#pragma once
// The cab view's reach into a part the engine does not have yet: the cab's suspension joint on
// the truck's "Chassis/Head" (joints are not scene components so far). The link is called with
// the cab object; unset, the step is skipped, as a missing optional object is. Whoever gives
// the cab its joint sets this link.
#include <functional>

#include "platform/physics/PhysicsTypes.h"

namespace lh {
class GameObject;
}

struct CabViewLinks {
  // The angular drives of the cab's joint: about y and z together, and about x.
  std::function<void(lh::GameObject& head, const lh::JointDrive& yz, const lh::JointDrive& x)>
      cabSuspension;

  static CabViewLinks& current();
};
