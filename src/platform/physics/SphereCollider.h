#pragma once
// A sphere of `radius` around the collider's centre; the largest axis of the scale sizes it.
#include "platform/physics/Collider.h"

namespace lh {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  bool describe(ColliderDef& def) const override;
};

}  // namespace lh
