/*
 * Makes the garage's component classes known to the engine under fixed names, with the members
 * that can be set by name. The strings are keys, so renaming a class or member does not require
 * changing them.
 */
#include "garage/GarageComponents.h"

#include "garage/GaragePanel.h"
#include "garage/PreviewCamera.h"
#include "garage/PreviewDrag.h"
#include "garage/TruckDetail.h"
#include "garage/TruckList.h"
#include "platform/core/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace lh::garage {

void registerGarageComponents() {
  lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
  registry.add<TruckList>("TruckList")
      .field("Trucks", &TruckList::Trucks)
      .field("Trailers", &TruckList::Trailers)
      .field("sampleTruck", &TruckList::sampleTruck)
      .field("sampleTrailer", &TruckList::sampleTrailer);
  registry.add<TruckDetail>("TruckDetail");
  // The pitch and distance limits, drag speed, idle delay and picture size are not listed, so they
  // keep the values given in the class.
  registry.add<PreviewCamera>("PreviewCamera")
      .field("yaw", &PreviewCamera::yaw)
      .field("pitch", &PreviewCamera::pitch)
      .field("distance", &PreviewCamera::distance)
      .field("lookAt", &PreviewCamera::lookAt)
      .field("idleTurn", &PreviewCamera::idleTurn);
  registry.add<PreviewDrag>("PreviewDrag");
  registry.add<GaragePanel>("GaragePanel");
  registry.add<GarageMenuOpening>("GarageMenuOpening");
}

}  // namespace lh::garage
