#pragma once
// A tunnel's zone "Areas/Tunnels/<tunnel>": no rain falls on the truck inside. The rain effect
// belongs to the weather, reached through TunnelEnterExitLinks.
#include "platform/core/Component.h"

namespace lh::jobs {

class TunnelEnterExit : public lh::Component {
 public:
  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;
};

}  // namespace lh::jobs
