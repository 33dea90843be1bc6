/*
 * Keeps one settings object for the process; reset overwrites it in place.
 */
#include "platform/vehicle/VehicleSettings.h"

namespace lh {

VehicleSettings& VehicleSettings::current() {
  static VehicleSettings settings;
  return settings;
}

void VehicleSettings::reset() { current() = VehicleSettings{}; }

}  // namespace lh
