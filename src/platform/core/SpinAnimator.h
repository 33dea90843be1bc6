#pragma once
// Turns its object about a local axis at a steady rate in game time, like a rolling wheel.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace lh {

class SpinAnimator : public Component {
 public:
  glm::vec3 axis{1.0f, 0.0f, 0.0f};  // local axis of the turn
  float degreesPerSecond = 360.0f;   // the sign picks the direction

  void update() override;
};

}  // namespace lh
