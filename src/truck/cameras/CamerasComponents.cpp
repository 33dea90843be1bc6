#include "truck/cameras/CamerasComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "truck/cameras/MirrorCamera.h"

namespace lh::truck {

void registerTruckCamerasComponents() {
  lh::ComponentRegistry::instance()
      .add<MirrorCamera>("MirrorCamera")
      .field("cam", &MirrorCamera::cam)
      .field("shortWait", &MirrorCamera::shortWait)
      .field("glass", &MirrorCamera::glass);
}

}  // namespace lh::truck
