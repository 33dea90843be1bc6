/*
 * Keeps one shared set of links, built on first use and reset in place.
 */
#include "truck/controls/ControlsLinks.h"

namespace lh::truck {

ControlsLinks& ControlsLinks::current() {
  static ControlsLinks links;
  return links;
}

void ControlsLinks::reset() { current() = ControlsLinks{}; }

}  // namespace lh::truck
