#pragma once
// Every achievement of the game as its screen shows it: the id the games service knows it by,
// and the title and the line that say what earns it. The ids are those the parts that report
// them use (company progress, accidents, ownership).
#include <array>

namespace lh::menus {

struct AchievementEntry {
  const char* id;
  const char* title;
  const char* description;
};

inline constexpr std::array<AchievementEntry, 16> kAchievementCatalogue = {{
    {"ontheroad", "On the Road", "Deliver your first job."},
    {"enthusiastic", "Enthusiastic", "Deliver 20 jobs."},
    {"workaholic", "Workaholic", "Deliver 50 jobs."},
    {"newbiedriver", "Newbie Driver", "Drive 1,000 km on jobs."},
    {"traveler2", "Traveller", "Drive 5,000 km on jobs."},
    {"kingoftheroads", "King of the Roads", "Drive 10,000 km on jobs."},
    {"beginner", "Beginner", "Reach level 3."},
    {"trucker2", "Trucker", "Reach level 7."},
    {"expert", "Expert", "Reach level 12."},
    {"businessman", "Businessman", "Earn 200,000 euros."},
    {"wealthy", "Wealthy", "Earn 500,000 euros."},
    {"longhaul.careless_driver", "Careless Driver", "Have 10 accidents."},
    {"longhaul.reckless_driver", "Reckless Driver", "Have 50 accidents."},
    {"longhaul.clumsy_driver", "Clumsy Driver", "Have 100 accidents."},
    {"AllTrucks", "Fleet Owner", "Own every truck."},
    {"AllTrailers", "Trailer Park", "Own every trailer."},
}};

}  // namespace lh::menus
