// The cab view's settings: switched on by the activation hook and back off by the deactivation
// hook, each in its own order of steps.
#include <string_view>

#include "drive/Init.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/cameras/CabViewLinks.h"
#include "truck/cameras/CameraAttachTo.h"
#include "truck/cameras/CameraInput.h"
#include "truck/cameras/DrivingCameras.h"
#include "truck/controls/DashboardInputs.h"

namespace lh::truck {

namespace {

lh::GameObject* under(lh::GameObject* root, std::string_view path) {
  return root ? root->find(path) : nullptr;
}

void show(lh::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

void showInScene(const lh::GameObject& self, std::string_view path, bool shown) {
  show(sceneObject(self, path), shown);
}

void setLayer(lh::GameObject* object, int layer) {
  if (object) object->setLayerRecursively(layer);
}

void setVolume(lh::GameObject& truck, std::string_view path, float volume) {
  if (lh::GameObject* sound = truck.find(path)) {
    if (auto* source = sound->getComponent<lh::AudioSource>()) source->volume = volume;
  }
}

void setSunShadows(const lh::GameObject& self, lh::ShadowMode mode) {
  if (lh::GameObject* sun = sceneObject(self, "Assets/Sky Dome/Light")) {
    if (auto* light = sun->getComponent<lh::Light>()) light->shadows = mode;
  }
}

drive::Init* initOf(const lh::GameObject& self) {
  lh::GameObject* camera = self.scene() ? self.scene()->findWithTag("MainCamera") : nullptr;
  return camera ? camera->getComponent<drive::Init>() : nullptr;
}

void setInitInside(const lh::GameObject& self, bool inside) {
  if (drive::Init* init = initOf(self)) init->progress.isInside = inside;
}

DashboardInputs* dashboardOf(const lh::GameObject& self) {
  lh::GameObject* dashboard = sceneObject(self, "UI/DashBoard");
  return dashboard ? dashboard->getComponent<DashboardInputs>() : nullptr;
}

std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << unsigned(layer) : 0u; }

}  // namespace

void CameraAttachTo::OnActivate(lh::GameObject& self, lh::GameObject* truck, glm::vec3) {
  attachTarget = under(truck, "CameraPos/1");
  mirror = under(truck, "Chassis/Head/Interior/Mirror/Sag");
  // The truck's outer body would fill the picture from inside.
  if (camera_) camera_->cullingMask = lm & ~layerBit(vehicleLayer());
  if (mx == 0 && mirror) mx = mirror->transform().localPosition().x;
  show(under(truck, "Chassis/Head/Interior"), true);
  if (truck) setCabSuspension(*truck, kInsideYZ, kInsideX);
  // The truck's own sounds come from above the cab, the air sounds quieter.
  if (truck) setCabSounds(*truck, {0, 30, 0}, 0.1f, 0.1f);
  showInScene(self, "UI/DashBoard/RPM", false);
  showInScene(self, "UI/NavMask", false);
  showInScene(self, "UI/DashBoard/Nav", false);
  showInScene(self, "UI/DashBoard/InCam", true);
  setDashboard(self, true, truck);
  setInteriorFlags(self, truck, true);
  setSunShadows(self, lh::ShadowMode::Off);
  show(under(truck, "Wheel Models"), false);
  setProjectorAndTrailerLayers(self, truck, lh::layers::Default);
}

void CameraAttachTo::Reset(lh::GameObject& self, lh::GameObject* truck, glm::vec3 targetOffset) {
  if (truck == nullptr || (attachTarget && attachTarget->isChildOf(*truck))) return;
  mx = 0;  // the new cab's mirror rests elsewhere
  OnActivate(self, truck, targetOffset);
}

void CameraAttachTo::OnDeactivate(lh::GameObject& self, lh::GameObject* truck, glm::vec3) {
  // A camera being hidden is leaving the scene: nothing of the cab is shown through it anyway.
  if (!self.activeInHierarchy()) return;
  if (camera_) camera_->cullingMask = lm;
  show(under(truck, "Chassis/Head/Interior"), false);
  if (truck) setCabSuspension(*truck, kOutsideYZ, kOutsideX);
  if (truck) setCabSounds(*truck, {0, 0, 0}, 0.9f, 0.5f);
  setDashboard(self, false, truck);
  showInScene(self, "UI/DashBoard/InCam", false);
  if (DashboardInputs* dashboard = dashboardOf(self)) dashboard->isInside = false;
  setInitInside(self, false);
  showInScene(self, "UI/NavMask", true);
  showInScene(self, "UI/DashBoard/RPM", true);
  showInScene(self, "UI/DashBoard/Nav", true);
  show(under(truck, "Wheel Models"), true);
  setInteriorFlags(self, truck, false);
  setProjectorAndTrailerLayers(self, truck, vehicleLayer());
  if (state::Prefs::Shadows() == "On") setSunShadows(self, lh::ShadowMode::Hard);
}

void CameraAttachTo::setCabSuspension(lh::GameObject& truck, const lh::JointDrive& yz,
                                      const lh::JointDrive& x) {
  lh::GameObject* head = truck.find("Chassis/Head");
  if (head) CabViewLinks::current().cabSuspension(*head, yz, x);
}

void CameraAttachTo::setCabSounds(lh::GameObject& truck, glm::vec3 sourcesAt, float airBrake,
                                  float retarder) {
  if (lh::GameObject* sources = truck.find("All Audio Sources")) {
    sources->transform().setLocalPosition(sourcesAt);
  }
  setVolume(truck, "Sounds/AirBrake", airBrake);
  setVolume(truck, "Sounds/BrakeOff", airBrake);
  setVolume(truck, "Sounds/Retarder", retarder);
}

// Inside, the cab's own gauges turn; outside, the dashboard's own needles.
// Activation tells the dashboard and Init that the view is inside here; deactivation swaps the
// needles here and clears the flags after the layout, in its own order.
void CameraAttachTo::setDashboard(lh::GameObject& self, bool inside, lh::GameObject* truck) {
  DashboardInputs* dashboard = dashboardOf(self);
  if (inside) {
    if (dashboard) dashboard->isInside = true;
    setInitInside(self, true);
  }
  if (!dashboard) return;
  if (inside) {
    dashboard->useCabNeedles(under(truck, "Chassis/Head/Interior/Canvas/RpmNeedle"),
                             under(truck, "Chassis/Head/Interior/Canvas/KmhNeedle"));
  } else {
    dashboard->useOwnNeedles();
  }
}

void CameraAttachTo::setInteriorFlags(lh::GameObject& self, lh::GameObject* truck, bool inside) {
  if (drive::Init* init = initOf(self)) init->lighting.isInterior = inside;
  // The wiper motor is only heard from inside.
  if (lh::GameObject* weather = sceneObject(self, "Assets/Weather")) {
    if (auto* source = weather->getComponent<lh::AudioSource>()) source->mute = !inside;
  }
  if (auto* controller = truck ? truck->getComponent<lh::VehicleController>() : nullptr) {
    controller->isInterior = inside;
  }
}

// From inside, the headlight's beam and the trailer must stay visible although the outer body
// is culled: they move to the default layer while the cab view is active.
void CameraAttachTo::setProjectorAndTrailerLayers(lh::GameObject& self, lh::GameObject* truck,
                                                  int layer) {
  if (lh::GameObject* projector = under(truck, "Chassis/Lights/HeadLight/Projector")) {
    projector->layer(layer);
  }
  lh::GameObject* trailer = self.scene() ? self.scene()->findWithTag("Trailer") : nullptr;
  if (trailer == nullptr) return;
  lh::GameObject* shadow = trailer->find("Chassis/Shadow");
  show(shadow, false);
  setLayer(trailer->find("Chassis"), layer);
  show(shadow, true);
  setLayer(trailer->find("Wheel Models"), layer);
}

}  // namespace lh::truck
