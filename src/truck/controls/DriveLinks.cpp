#include "truck/controls/DriveLinks.h"

DriveLinks& DriveLinks::current() {
  static DriveLinks links;
  return links;
}

void DriveLinks::reset() { current() = DriveLinks{}; }
