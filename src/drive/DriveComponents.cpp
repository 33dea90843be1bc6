/*
 * Registers the drive's component types by name, together with the fields that can be reached by
 * name, as when a scene is loaded or setSceneValue writes one. The strings are the names scene
 * data uses, so renaming one here also means changing the scenes that carry it.
 */
#include "drive/DriveComponents.h"

#include "drive/ConsentDialog.h"
#include "drive/Init.h"
#include "drive/NavigationCamera.h"
#include "drive/StuckHelp.h"
#include "drive/TutorialPages.h"
#include "drive/WarningPanel.h"
#include "platform/core/ComponentRegistry.h"

namespace lh::drive {

void registerDriveComponents(lh::ComponentRegistry& registry) {
  // The last field, shortWait, sits inside the nested lighting member, hence its two member
  // pointers, yet it is named as if it belonged to Init itself.
  registry.add<Init>("Init")
      .field("setMobileButtons", &Init::setMobileButtons)
      .field("RememberPosition", &Init::RememberPosition)
      .field("t", &Init::t)
      .field("shortWait", &Init::lighting, &DriveLighting::shortWait);
  registry.add<WarningPanel>("WarningPanel").field("showSeconds", &WarningPanel::showSeconds);
  registry.add<ConsentDialog>("ConsentDialog");
  registry.add<StuckHelp>("StuckHelp")
      .field("stuckSeconds", &StuckHelp::stuckSeconds)
      .field("standingSpeed", &StuckHelp::standingSpeed)
      .field("movedSpeed", &StuckHelp::movedSpeed);
  registry.add<TutorialPages>("TutorialPages").field("page", &TutorialPages::page);
  registry.add<NavigationCamera>("NavigationCamera")
      .field("distance", &NavigationCamera::distance)
      .field("height", &NavigationCamera::height)
      .field("shortWait", &NavigationCamera::shortWait)
      .field("arrow", &NavigationCamera::arrow);
}

}  // namespace lh::drive
