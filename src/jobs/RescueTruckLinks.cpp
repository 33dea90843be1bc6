/*
 * Keeps one shared set of links, built on the first call to current().
 */
#include "jobs/RescueTruckLinks.h"

namespace lh::jobs {

RescueTruckLinks& RescueTruckLinks::current() {
  static RescueTruckLinks links;
  return links;
}

void RescueTruckLinks::reset() { current() = RescueTruckLinks{}; }

}  // namespace lh::jobs
