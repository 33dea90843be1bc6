#pragma once
// A capsule of `height` end to end along axis `direction`, of `radius`.
#include "platform/physics/Collider.h"

namespace lh {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z
 protected:
  bool describe(ColliderDef& def) const override;
};

}  // namespace lh
