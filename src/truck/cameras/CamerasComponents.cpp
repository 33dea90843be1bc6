/*
 * Registers the cab's mirror, steering wheel and dash light components under string names, each
 * with the fields that can be reached by name. A run of field calls belongs to the add call that
 * starts it. MirrorCamera's pictureSize is not among them, so registration leaves it at its
 * default.
 */
#include "truck/cameras/CamerasComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "truck/cameras/CabDashLights.h"
#include "truck/cameras/CabSteeringWheel.h"
#include "truck/cameras/MirrorCamera.h"

namespace lh::truck {

void registerTruckCamerasComponents() {
  lh::ComponentRegistry::instance()
      .add<MirrorCamera>("MirrorCamera")
      .field("cam", &MirrorCamera::cam)
      .field("shortWait", &MirrorCamera::shortWait)
      .field("glass", &MirrorCamera::glass);
  lh::ComponentRegistry::instance()
      .add<CabSteeringWheel>("CabSteeringWheel")
      .field("ratio", &CabSteeringWheel::ratio);
  lh::ComponentRegistry::instance()
      .add<CabDashLights>("CabDashLights")
      .field("litGlow", &CabDashLights::litGlow)
      .field("darkGlow", &CabDashLights::darkGlow);
}

}  // namespace lh::truck
