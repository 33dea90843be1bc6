#pragma once

namespace lh::truck {

// Registers the driving cameras' components (MirrorCamera) and their fields. The views are not
// components: installDrivingCameraViews() (DrivingCameras.h) gives them to the VehicleCamera.
void registerTruckCamerasComponents();

}  // namespace lh::truck
