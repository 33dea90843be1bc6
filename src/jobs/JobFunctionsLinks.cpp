/*
 * Keeps one shared set of links, created on first use; reset() empties it.
 */
#include "jobs/JobFunctionsLinks.h"

namespace lh::jobs {

JobFunctionsLinks& JobFunctionsLinks::current() {
  static JobFunctionsLinks links;
  return links;
}

void JobFunctionsLinks::reset() { current() = JobFunctionsLinks{}; }

}  // namespace lh::jobs
