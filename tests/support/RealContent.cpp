/*
 * Points the asset paths at the real folder, then registers the component types, layers and camera
 * views scenes rely on.
 */
#include "support/RealContent.h"

#include "app/Registration.h"
#include "platform/core/Paths.h"
#include "truck/cameras/DrivingCameras.h"
#include "world/WorldLayers.h"

namespace lh::test {

void useRealContent() {
  lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
  lh::app::registerAllComponents();
  lh::world::layers::define();
  lh::truck::installDrivingCameraViews();
}

}  // namespace lh::test
