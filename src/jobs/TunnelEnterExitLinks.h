#pragma once
// What the tunnel zones ask of the weather, which builds on them: the weather sets the link
// when it starts.
#include "platform/core/Link.h"

namespace lh::jobs {

struct TunnelEnterExitLinks {
  // Switches the rain effect off (entering a tunnel) or back on (leaving it).
  lh::Link<void(bool)> rainEffectEnabled{"TunnelEnterExitLinks.rainEffectEnabled"};

  static TunnelEnterExitLinks& current();
  static void reset();
};

}  // namespace lh::jobs
