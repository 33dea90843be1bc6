/*
 * Keeps one shared set of links, which reset() overwrites in place.
 */
#include "truck/cameras/CabViewLinks.h"

namespace lh::truck {

CabViewLinks& CabViewLinks::current() {
  static CabViewLinks links;
  return links;
}

void CabViewLinks::reset() { current() = CabViewLinks{}; }

}  // namespace lh::truck
