#include "truck/cameras/CabViewLinks.h"

CabViewLinks& CabViewLinks::current() {
  static CabViewLinks links;
  return links;
}
