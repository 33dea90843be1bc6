#pragma once
// A height field of `rows` by `columns` samples `spacing` apart; always world geometry.
#include <vector>

#include "platform/physics/Collider.h"

namespace lh {

class TerrainCollider : public Collider {
 public:
  int rows = 0;
  int columns = 0;
  glm::vec2 spacing{1.0f};
  std::vector<float> heights;  // row by row, rows along z
 protected:
  bool describe(ColliderDef& def) const override;
};

}  // namespace lh
