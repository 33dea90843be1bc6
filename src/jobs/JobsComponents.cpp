#include "jobs/JobsComponents.h"

#include "jobs/CheckSplat.h"
#include "jobs/CompanyStats.h"
#include "jobs/ConnectCollider.h"
#include "jobs/DeliveryComponents.h"
#include "jobs/JobList.h"
#include "jobs/JobPointGuide.h"
#include "jobs/OpenJobList.h"
#include "jobs/RescueTruck.h"
#include "jobs/SetCity.h"
#include "jobs/SplatChange.h"
#include "jobs/TunnelEnterExit.h"
#include "menus/OnSettingsEnableLinks.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderContent.h"

#include <nlohmann/json.hpp>

namespace lh::jobs {

namespace {

// The menu's opening reaches the board through a link and opens on its current-job page, where
// the job point's offer presses the button that lists the jobs. The board is found at each
// opening, so the link holds nothing that a scene change could leave dangling.
void linkBoardToMenu() {
  menus::OnSettingsEnableLinks::current().setCurrentJobMenu = [] {
    lh::GameObject* board = lh::find(kJobBoard);
    if (auto* list = board ? board->getComponent<JobList>() : nullptr) list->showCurrentJobPage();
  };
}

}  // namespace

void registerJobsComponents() {
  linkBoardToMenu();
  lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
  registry.add<SetCity>("SetCity").field("jobs", &SetCity::jobs);
  registry.add<OpenJobList>("OpenJobList").field("hasEntered", &OpenJobList::hasEntered);
  registry.add<ConnectCollider>("ConnectCollider")
      .field("connectTrailerButton", &ConnectCollider::connectTrailerButton);
  registry.add<TunnelEnterExit>("TunnelEnterExit");
  registry.add<RescueTruck>("RescueTruck");
  registry.add<CheckSplat>("CheckSplat").field("grass", &CheckSplat::grass);
  registry.add<CompanyStats>("CompanyStats");
  registry.add<SplatChange>("SplatChange").field("materials", &SplatChange::materials);
  registry.add<JobList>("JobList")
      .field("sampleJob", &JobList::sampleJob)
      .field("wfs", &JobList::wfs)
      .field("refreshedTime", &JobList::refreshedTime)
      .field("canRefresh", &JobList::canRefresh)
      .field("city", &JobList::city)
      .field("lastJobID", &JobList::lastJobID);
  registry.add<JobPointGuide>("JobPointGuide")
      .field("arrivedWithin", &JobPointGuide::arrivedWithin);
  registerDeliveryComponents();
}

}  // namespace lh::jobs
