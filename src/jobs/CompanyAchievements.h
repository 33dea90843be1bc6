#pragma once
// The company's achievements in the order they are tested after a payout: what earns each, its
// name (the id the games service knows it by here) and the saved flag that says the service
// confirmed it.
#include "state/PrefsKeys.h"

namespace lh::jobs {

enum class CompanyMeasure { CompletedJobs, DistanceDriven, Level, MoneyEarnt };

struct CompanyAchievement {
  CompanyMeasure measure;
  double threshold;
  const char* name;
  state::PlainIntKey reported;
};

inline constexpr CompanyAchievement kCompanyAchievements[] = {
    {CompanyMeasure::CompletedJobs, 1, "ontheroad", state::PlainKeys::Jobs1Reported},
    {CompanyMeasure::CompletedJobs, 20, "enthusiastic", state::PlainKeys::Jobs20Reported},
    {CompanyMeasure::CompletedJobs, 50, "workaholic", state::PlainKeys::Jobs50Reported},
    {CompanyMeasure::DistanceDriven, 1000, "newbiedriver", state::PlainKeys::Km1000Reported},
    {CompanyMeasure::DistanceDriven, 5000, "traveler2", state::PlainKeys::Km5000Reported},
    {CompanyMeasure::DistanceDriven, 10000, "kingoftheroads", state::PlainKeys::Km10000Reported},
    {CompanyMeasure::Level, 3, "beginner", state::PlainKeys::Level3Reported},
    {CompanyMeasure::Level, 7, "trucker2", state::PlainKeys::Level7Reported},
    {CompanyMeasure::Level, 12, "expert", state::PlainKeys::Level12Reported},
    {CompanyMeasure::MoneyEarnt, 200000, "businessman", state::PlainKeys::Earned200000Reported},
    {CompanyMeasure::MoneyEarnt, 500000, "wealthy", state::PlainKeys::Earned500000Reported},
};

// The saved figure an achievement is measured on.
double companyFigure(CompanyMeasure measure);

}  // namespace lh::jobs
