#pragma once
// On a ground piece (layer 10): the detailed materials it wears while the truck is near.
#include "platform/core/Component.h"
#include "platform/render/RenderTypes.h"

#include <vector>

namespace lh::jobs {

class SplatChange : public lh::Component {
 public:
  std::vector<lh::MaterialHandle> materials;  // the detailed look
};

}  // namespace lh::jobs
