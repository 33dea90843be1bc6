#include "truck/cameras/DrivingCameras.h"

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/VehicleCamera.h"
#include "state/Prefs.h"
#include "truck/cameras/CameraAttachTo.h"
#include "truck/cameras/CameraLookAt.h"
#include "truck/cameras/CameraMouseOrbit.h"

namespace {

constexpr int kOrbitView = 1;
// The outer bodies' layer as the truck and trailer resources give it while it has no name.
constexpr int kUnnamedVehicleLayer = 19;

}  // namespace

void installDrivingCameraViews() {
  lh::VehicleCamera::viewFactory() = [] {
    std::vector<std::unique_ptr<lh::VehicleCameraView>> views;
    views.push_back(std::make_unique<CameraAttachTo>());
    views.push_back(std::make_unique<CameraMouseOrbit>());
    views.push_back(std::make_unique<CameraLookAt>());
    return views;
  };
}

void restoreSavedCameraView(lh::VehicleCamera& controller) {
  const int saved = Prefs::Camera();
  controller.startView = saved;
  if (controller.viewCount() > 0 && controller.viewIndex() != saved) {
    controller.switchToView(saved);
  }
}

int stepDrivingCameraView(lh::VehicleCamera& controller) {
  controller.nextView();
  Prefs::Camera(controller.viewIndex());
  return controller.viewIndex();
}

CameraMouseOrbit* orbitView(const lh::Scene& scene) {
  lh::GameObject* camera = scene.findWithTag("MainCamera");
  auto* controller = camera ? camera->getComponent<lh::VehicleCamera>() : nullptr;
  return controller ? controller->viewAs<CameraMouseOrbit>(kOrbitView) : nullptr;
}

CameraMouseOrbit* orbitView() { return orbitView(lh::Engine::instance().scene()); }

namespace cameras {

int vehicleLayer() {
  const int named = lh::layers::index("Vehicle");
  return named >= 0 ? named : kUnnamedVehicleLayer;
}

}  // namespace cameras
