/*
 * Keeps one shared set of links, built on first use, and can empty it.
 */
#include "garage/TruckListLinks.h"

namespace lh::garage {

TruckListLinks& TruckListLinks::current() {
  static TruckListLinks links;
  return links;
}

void TruckListLinks::reset() { current() = TruckListLinks{}; }

}  // namespace lh::garage
