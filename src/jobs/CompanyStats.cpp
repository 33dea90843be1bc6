/*
 * Turns saved figures into the texts of the statistics page. Being enabled triggers fill, which
 * reads each figure afresh and hands it to show with the label's path. Nothing is cached, so a
 * change made while the page is open appears at the next fill.
 */
#include "jobs/CompanyStats.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"

#include <string>

namespace lh::jobs {
namespace {

// The array's size is a template parameter, so the truck and trailer lists, which differ in
// length, share this count.
template <std::size_t N>
int boughtAmong(const std::array<const char*, N>& names) {
  int bought = 0;
  for (const char* name : names) bought += state::Prefs::GetTruckBought(name) ? 1 : 0;
  return bought;
}

// A label that is missing from the page is skipped, and the others are still written.
void show(lh::GameObject& page, const std::string& path, const std::string& text) {
  lh::GameObject* object = page.find(path);
  if (lh::Text* label = object ? object->getComponent<lh::Text>() : nullptr) label->text = text;
}

}  // namespace

void CompanyStats::onEnable() { fill(); }

void CompanyStats::fill() {
  using state::KoraTools;
  using state::Prefs;
  lh::GameObject& page = gameObject();
  show(page, "Content/Name", Prefs::Player());
  // With Daf and Volvo bought this reads "2/7"; the total follows the array, so a longer list
  // needs no change here.
  show(page, "Content/Vals/TrucksVal",
       std::to_string(boughtAmong(kTrucks)) + "/" + std::to_string(kTrucks.size()));
  show(page, "Content/Vals/TrailersVal",
       std::to_string(boughtAmong(kTrailers)) + "/" + std::to_string(kTrailers.size()));
  show(page, "Content/Vals/JobsVal", std::to_string(Prefs::CompetedJobs()));
  show(page, "Content/Vals/MoneyEarnedVal", KoraTools::MoneyStr(Prefs::MoneyEarnt()));
  show(page, "Content/Vals/MoneySpentVal", KoraTools::MoneyStr(Prefs::MoneySpent()));
  show(page, "Content/Vals/DistanceDrivenVal",
       KoraTools::NumberStr(float(Prefs::DistanceDriven())) + " KM");
  show(page, "Content/Xp",
       std::to_string(Prefs::Xp()) + " / " + std::to_string(Prefs::XpToLevelUp()) + " XP");
  show(page, "Content/Lvl", "Lvl " + std::to_string(Prefs::Level()));
}

}  // namespace lh::jobs
