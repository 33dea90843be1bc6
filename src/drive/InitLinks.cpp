/*
 * Holds the single set of links, created on first use.
 */
#include "drive/InitLinks.h"

namespace lh::drive {

InitLinks& InitLinks::current() {
  static InitLinks links;
  return links;
}

void InitLinks::reset() { current() = InitLinks{}; }

}  // namespace lh::drive
