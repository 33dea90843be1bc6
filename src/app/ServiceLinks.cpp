#include "app/ServiceLinks.h"

#include "platform/services/GamesService.h"
#include "truck/damage/DamageLinks.h"

namespace lh::app {

void connectGamesService() {
  truck::DamageLinks& damage = truck::DamageLinks::current();
  // The service is looked up at each call: a phone build may install its own after start.
  damage.isSignedIn = [] { return GamesService::current().isSignedIn(); };
  damage.reportAchievement = [](const std::string& id, float progress,
                                std::function<void(bool)> done) {
    GamesService::current().reportProgress(id, progress, std::move(done));
  };
}

}  // namespace lh::app
