/*
 * Keeps one shared link object, built on first use and replaced by a fresh one in reset().
 */
#include "jobs/TunnelEnterExitLinks.h"

namespace lh::jobs {

TunnelEnterExitLinks& TunnelEnterExitLinks::current() {
  static TunnelEnterExitLinks links;
  return links;
}

void TunnelEnterExitLinks::reset() { current() = TunnelEnterExitLinks{}; }

}  // namespace lh::jobs
