/*
 * Mirrors the truck's light state onto the cab's gauge panel. awake() looks up the vehicle, the
 * lamps and the dials' material once; lateUpdate() then reads the headlight flags and the outside
 * indicators each frame. Lamps and glow are written only when they differ from what is wanted, and
 * a missing object just leaves its lamp out.
 */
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
  headLight_ = gameObject().find("Lamps/HeadLight");
  highBeam_ = gameObject().find("Lamps/HighBeam");
  indicatorLeft_ = gameObject().find("Lamps/IndicatorLeft");
  indicatorRight_ = gameObject().find("Lamps/IndicatorRight");
  if (vehicle_) {
    truckIndicatorLeft_ = vehicle_->gameObject().find("Chassis/Lights/IndicatorLeft");
    truckIndicatorRight_ = vehicle_->gameObject().find("Chassis/Lights/IndicatorRight");
  }
}

// Makes the next lateUpdate() write the glow even if the headlights are as they were, which
// comparing with lit_ alone would skip.
void CabDashLights::onEnable() { glowSet_ = false; }

void CabDashLights::lateUpdate() {
  const lh::VehicleController* vehicle = vehicle_.get();
  const bool headlights = vehicle && vehicle->lowBeamHeadLightsOn;
  if (!glowSet_ || headlights != lit_) setGlow(headlights);
  // `headlights` is false without a vehicle, so the pointer behind && is not followed when null.
  // The high beam flag without low beams lights neither lamp.
  showLamp(headLight_.get(), headlights && !vehicle->highBeamHeadLightsOn);
  showLamp(highBeam_.get(), headlights && vehicle->highBeamHeadLightsOn);
  // The blink routine shows and hides the outside lamps: the cab's arrows blink with them.
  showLamp(indicatorLeft_.get(), shown(truckIndicatorLeft_.get()));
  showLamp(indicatorRight_.get(), shown(truckIndicatorRight_.get()));
}

void CabDashLights::setGlow(bool lit) {
  lit_ = lit;
  glowSet_ = true;
  lh::RenderSystem* system = lh::RenderSystem::current();
  lh::MaterialDesc* material = system && dials_ ? system->renderer().material(dials_) : nullptr;
  if (material) material->setColor("_EmisColor", lit ? litGlow : darkGlow);
}

void CabDashLights::showLamp(lh::GameObject* lamp, bool on) {
  if (lamp && lamp->activeSelf() != on) lamp->setActive(on);
}

// Reads the lamp's own switch, not whether its parents are shown.
bool CabDashLights::shown(const lh::GameObject* lamp) { return lamp && lamp->activeSelf(); }

}  // namespace lh::truck
