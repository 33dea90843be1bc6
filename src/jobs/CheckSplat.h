#pragma once
// A zone that travels with the truck: ground pieces (layer 10, with a SplatChange) inside it wear
// their detailed materials, those outside the single plain material `grass`, so only the ground
// near the truck pays for the detailed look.
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

namespace lh::jobs {

class CheckSplat : public lh::Component {
 public:
  lh::MaterialHandle grass;  // the plain look

  static constexpr int kGroundLayer = 10;

  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;
};

}  // namespace lh::jobs
