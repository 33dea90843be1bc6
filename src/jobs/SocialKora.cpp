/*
 * Sends the saved statistics to the games service: two leaderboard scores, then the achievements
 * whose threshold is reached and whose flag is still 0. companyFigure picks the statistic that is
 * compared with each threshold.
 */
#include "jobs/SocialKora.h"

#include "jobs/CompanyAchievements.h"
#include "platform/services/GamesService.h"
#include "state/Prefs.h"
#include "state/ServicesConfig.h"

namespace lh::jobs {

double companyFigure(CompanyMeasure measure) {
  switch (measure) {
    case CompanyMeasure::CompletedJobs:
      return state::Prefs::CompetedJobs();
    case CompanyMeasure::DistanceDriven:
      return state::Prefs::DistanceDriven();
    case CompanyMeasure::Level:
      return state::Prefs::Level();
    case CompanyMeasure::MoneyEarnt:
      return state::Prefs::MoneyEarnt();
  }
  // Reached only by a value outside the enum; 0 then stays below every positive threshold.
  return 0;
}

void SocialKora() {
  lh::GamesService& service = lh::GamesService::current();
  if (!service.isSignedIn()) return;
  // The answers are ignored: a lost score is sent again, whole, with the next payout.
  service.reportScore(state::Prefs::CompetedJobs(),
                      state::ServicesConfig::leaderboardId("completedJobs"), nullptr);
  service.reportScore(state::Prefs::DistanceDriven(),
                      state::ServicesConfig::leaderboardId("distanceDriven"), nullptr);
  for (const CompanyAchievement& achievement : kCompanyAchievements) {
    if (companyFigure(achievement.measure) < achievement.threshold) continue;
    if (achievement.reported.get() != 0) continue;
    // The answer may come after this loop has moved on, so the callback keeps its own copy of the
    // flag accessor.
    service.reportProgress(achievement.name, 100, [flag = achievement.reported](bool success) {
      if (success) flag.set(1);
    });
  }
}

}  // namespace lh::jobs
