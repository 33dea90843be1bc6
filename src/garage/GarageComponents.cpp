#include "garage/GarageComponents.h"

#include "garage/TruckList.h"
#include "platform/core/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace lh::garage {

void registerGarageComponents() {
  lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
  registry.add<TruckList>("TruckList")
      .field("Trucks", &TruckList::Trucks)
      .field("Trailers", &TruckList::Trailers);
}

}  // namespace lh::garage
