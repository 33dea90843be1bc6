/*
 * Fills in the links through which the damage, garage and jobs code report, so that those parts
 * need no direct call to the games service. connectGamesService only stores functions; nothing is
 * reported until a part calls its link.
 */
#include "app/ServiceLinks.h"

#include "garage/TruckListLinks.h"
#include "jobs/JobFunctionsLinks.h"
#include "jobs/SocialKora.h"
#include "platform/services/GamesService.h"
#include "truck/damage/DamageLinks.h"

namespace lh::app {

// The service is looked up at each call: a phone build may install its own after start.
void connectGamesService() {
  truck::DamageLinks& damage = truck::DamageLinks::current();
  damage.isSignedIn = [] { return GamesService::current().isSignedIn(); };
  damage.reportAchievement = [](const std::string& id, float progress,
                                std::function<void(bool)> done) {
    GamesService::current().reportProgress(id, progress, std::move(done));
  };
  garage::TruckListLinks::current().reportOwnership = [](const std::string& id,
                                                         std::function<void(bool)> answered) {
    GamesService& service = GamesService::current();
    // answered is called on this path too, so the garage gets a reply at once although no report
    // is sent.
    if (!service.isSignedIn()) return answered(false);
    service.reportProgress(id, 100, std::move(answered));
  };
  jobs::JobFunctionsLinks::current().socialKora = [] { jobs::SocialKora(); };
}

}  // namespace lh::app
