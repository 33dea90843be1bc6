#include "truck/cameras/CabDashLights.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/vehicle/VehicleController.h"

namespace lh::truck {

void CabDashLights::awake() {
  vehicle_ = gameObject().getComponentInParent<lh::VehicleController>();
  lh::GameObject* dials = gameObject().find("Dials");
  auto* renderer = dials ? dials->getComponent<lh::MeshRenderer>() : nullptr;
  // Shared with the needles: one glow for the whole cluster.
  if (renderer) dials_ = renderer->sharedMaterial();
}

void CabDashLights::onEnable() { glowSet_ = false; }

void CabDashLights::lateUpdate() {
  const lh::VehicleController* vehicle = vehicle_.get();
  const bool headlights = vehicle && vehicle->lowBeamHeadLightsOn;
  if (!glowSet_ || headlights != lit_) setGlow(headlights);
  showLamp("Lamps/HeadLight", headlights && !vehicle->highBeamHeadLightsOn);
  showLamp("Lamps/HighBeam", headlights && vehicle->highBeamHeadLightsOn);
  // The blink routine shows and hides the outside lamps: the cab's arrows blink with them.
  showLamp("Lamps/IndicatorLeft", truckLampShown("Chassis/Lights/IndicatorLeft"));
  showLamp("Lamps/IndicatorRight", truckLampShown("Chassis/Lights/IndicatorRight"));
}

void CabDashLights::setGlow(bool lit) {
  lit_ = lit;
  glowSet_ = true;
  lh::RenderSystem* system = lh::RenderSystem::current();
  lh::MaterialDesc* material = system && dials_ ? system->renderer().material(dials_) : nullptr;
  if (material) material->setColor("_EmisColor", lit ? litGlow : darkGlow);
}

void CabDashLights::showLamp(const char* lamp, bool on) {
  lh::GameObject* object = gameObject().find(lamp);
  if (object && object->activeSelf() != on) object->setActive(on);
}

bool CabDashLights::truckLampShown(const char* path) const {
  const lh::GameObject* lamp = vehicle_ ? vehicle_->gameObject().find(path) : nullptr;
  return lamp && lamp->activeSelf();
}

}  // namespace lh::truck
