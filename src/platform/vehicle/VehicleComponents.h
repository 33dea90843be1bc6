#pragma once
// Registers the vehicle package's components (VehicleController, VehicleWheel, VehicleTrailer,
// VehicleCamera) and the fields a scene or resource sets on them.
namespace lh {

void registerVehicleComponents();

}  // namespace lh
