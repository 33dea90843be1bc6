/*
 * Keeps one shared set of links, empty until parts fill it.
 */
#include "truck/controls/DriveLinks.h"

namespace lh::truck {

DriveLinks& DriveLinks::current() {
  static DriveLinks links;
  return links;
}

// Assigns over the same object, so references from current() stay valid.
void DriveLinks::reset() { current() = DriveLinks{}; }

}  // namespace lh::truck
