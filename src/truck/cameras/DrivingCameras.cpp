#include "truck/cameras/DrivingCameras.h"

#include <memory>
#include <vector>

#include "drive/Init.h"
#include "drive/InitLinks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/vehicle/VehicleCamera.h"
#include "state/Prefs.h"
#include "truck/cameras/CabViewLinks.h"
#include "truck/cameras/CameraAttachTo.h"
#include "truck/cameras/CameraLookAt.h"
#include "truck/cameras/CameraMouseOrbit.h"

namespace lh::truck {

namespace {

constexpr int kOrbitView = 1;
// The outer bodies' layer as the truck and trailer resources give it while it has no name.
constexpr int kUnnamedVehicleLayer = 19;

// What the driving scene's controller asks of the views: the distance its introduction flies
// to, a coupled trailer, touch speeds that keep their feel at a lower resolution, and the
// player's saved view when it hands the camera over.
void linkOrbitViewToInit() {
  drive::InitLinks& links = drive::InitLinks::current();
  links.orbitFollowDistance = [] {
    CameraMouseOrbit* orbit = orbitView();
    return orbit ? orbit->distance + orbit->_distance : 10.0f;
  };
  links.setTrailer = [](lh::GameObject*) {
    if (CameraMouseOrbit* orbit = orbitView()) orbit->SetTrailer();
  };
  links.restoreSavedView = [](lh::VehicleCamera& controller) {
    restoreSavedCameraView(controller);
  };
  links.scaleOrbitSpeeds = [](float res) {
    if (CameraMouseOrbit* orbit = orbitView()) {
      orbit->_horizontalSpeed = orbit->horizontalSpeed * res;
      orbit->_verticalSpeed = orbit->verticalSpeed * res;
    }
  };
}

}  // namespace

void installDrivingCameraViews() {
  linkOrbitViewToInit();
  CabViewLinks::current().cabSuspension = [](lh::GameObject& head, const lh::JointDrive& yz,
                                             const lh::JointDrive& x) {
    if (auto* joint = head.getComponent<lh::ConfigurableJoint>()) joint->setDrives(x, yz);
  };
  lh::VehicleCamera::viewFactory() = [] {
    std::vector<std::unique_ptr<lh::VehicleCameraView>> views;
    views.push_back(std::make_unique<CameraAttachTo>());
    views.push_back(std::make_unique<CameraMouseOrbit>());
    views.push_back(std::make_unique<CameraLookAt>());
    return views;
  };
}

void restoreSavedCameraView(lh::VehicleCamera& controller) {
  const int saved = state::Prefs::Camera();
  controller.startView = saved;
  if (controller.viewCount() > 0 && controller.viewIndex() != saved) {
    controller.switchToView(saved);
  }
}

int stepDrivingCameraView(lh::VehicleCamera& controller) {
  controller.nextView();
  state::Prefs::Camera(controller.viewIndex());
  return controller.viewIndex();
}

CameraMouseOrbit* orbitView(const lh::Scene& scene) {
  lh::GameObject* camera = scene.findWithTag("MainCamera");
  auto* controller = camera ? camera->getComponent<lh::VehicleCamera>() : nullptr;
  return controller ? controller->viewAs<CameraMouseOrbit>(kOrbitView) : nullptr;
}

CameraMouseOrbit* orbitView() { return orbitView(lh::Engine::instance().scene()); }

int vehicleLayer() {
  const int named = lh::layers::index("Vehicle");
  return named >= 0 ? named : kUnnamedVehicleLayer;
}

}  // namespace lh::truck
