/*
 * Holds the single shared set of links, created on first use.
 */
#include "jobs/JobListLinks.h"

namespace lh::jobs {

JobListLinks& JobListLinks::current() {
  static JobListLinks links;
  return links;
}

// Overwrites the set in place, so references from current() stay valid.
void JobListLinks::reset() { current() = JobListLinks{}; }

}  // namespace lh::jobs
