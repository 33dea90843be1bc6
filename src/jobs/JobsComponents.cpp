#include "jobs/JobsComponents.h"

#include "jobs/CheckSplat.h"
#include "jobs/CompanyStats.h"
#include "jobs/ConnectCollider.h"
#include "jobs/OpenJobList.h"
#include "jobs/SetCity.h"
#include "jobs/SplatChange.h"
#include "jobs/TunnelEnterExit.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/RenderContent.h"

#include <nlohmann/json.hpp>

namespace lh::jobs {

void registerJobsComponents() {
  lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
  registry.add<SetCity>("SetCity").field("jobs", &SetCity::jobs);
  registry.add<OpenJobList>("OpenJobList").field("hasEntered", &OpenJobList::hasEntered);
  registry.add<ConnectCollider>("ConnectCollider")
      .field("connectTrailerButton", &ConnectCollider::connectTrailerButton);
  registry.add<TunnelEnterExit>("TunnelEnterExit");
  registry.add<CheckSplat>("CheckSplat").field("grass", &CheckSplat::grass);
  registry.add<CompanyStats>("CompanyStats");
  registry.add<SplatChange>("SplatChange").field("materials", &SplatChange::materials);
}

}  // namespace lh::jobs
