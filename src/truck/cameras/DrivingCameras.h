#pragma once
// The driving scene's camera views and how the game reaches them: the views are installed in
// the VehicleCamera of the main camera (by index: 0 cab CameraAttachTo, 1 orbit CameraMouseOrbit,
// 2 trackside CameraLookAt), the saved Camera choice is restored at start, and the camera button
// steps through them.
namespace lh {
class Scene;
class VehicleCamera;
}  // namespace lh

namespace lh::truck {

class CameraMouseOrbit;

// Makes every VehicleCamera created from now on get the three driving views, and gives the
// driving-scene controller Init its links to the orbit view. Call once at start, before the
// driving scene loads.
void installDrivingCameraViews();
// Makes the saved Camera choice the controller's view: at once when the controller runs,
// otherwise from when it is enabled (the driving scene enables it after the introduction).
void restoreSavedCameraView(lh::VehicleCamera& controller);
// The camera button: the next view becomes active and is saved as Camera. Returns its index.
int stepDrivingCameraView(lh::VehicleCamera& controller);

// The orbit view of the VehicleCamera on the object tagged "MainCamera", or null (no such
// camera, or its views are not the driving ones). Parts call SetTrailer through it.
CameraMouseOrbit* orbitView(const lh::Scene& scene);
CameraMouseOrbit* orbitView();  // of the running scene

// The layer of the vehicles' outer bodies, which the cab view leaves out: the layer named
// "Vehicle", or the number the truck and trailer resources use while it has no name.
int vehicleLayer();

}  // namespace lh::truck
