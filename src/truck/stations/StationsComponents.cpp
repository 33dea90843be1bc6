/*
 * Lists the station component with the fields that content may set; the offered cost is left out,
 * as it belongs to an open dialog.
 */
#include "truck/stations/StationsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "truck/stations/RepairAndGas.h"

namespace lh::truck {

void registerStationComponents() {
  lh::ComponentRegistry::instance()
      .add<RepairAndGas>("RepairAndGas")
      .field("Type", &RepairAndGas::Type)
      .field("price", &RepairAndGas::price)
      .field("hasEntered", &RepairAndGas::hasEntered);
}

}  // namespace lh::truck
