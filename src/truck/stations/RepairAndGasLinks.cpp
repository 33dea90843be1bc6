/*
 * Keeps one set of links, built on first use and replaced whole by reset.
 */
#include "truck/stations/RepairAndGasLinks.h"

namespace lh::truck {

RepairAndGasLinks& RepairAndGasLinks::current() {
  static RepairAndGasLinks links;
  return links;
}

void RepairAndGasLinks::reset() { current() = RepairAndGasLinks{}; }

}  // namespace lh::truck
