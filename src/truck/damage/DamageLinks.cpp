/*
 * Keeps one shared set of links, built on first use.
 */
#include "truck/damage/DamageLinks.h"

namespace lh::truck {

DamageLinks& DamageLinks::current() {
  static DamageLinks links;
  return links;
}

void DamageLinks::reset() { current() = DamageLinks{}; }

}  // namespace lh::truck
