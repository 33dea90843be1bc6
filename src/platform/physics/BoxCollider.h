#pragma once
// A box of `size` around the collider's centre.
#include "platform/physics/Collider.h"

namespace lh {

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

 protected:
  bool describe(ColliderDef& def) const override;
};

}  // namespace lh
