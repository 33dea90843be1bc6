#include "truck/cameras/CabViewLinks.h"

namespace lh::truck {

CabViewLinks& CabViewLinks::current() {
  static CabViewLinks links;
  return links;
}

}  // namespace lh::truck
