/*
 * Pairs a shuffled list of destinations with trailer indices drawn beforehand, then prices each
 * pair. drawOffers counts the trailers the level allows, draws the indices, shuffles the caller's
 * table and walks both lists in step. Indices and prices come from the shared generator, while the
 * shuffle uses one of its own.
 */
#include "jobs/JobOffers.h"

#include "platform/core/Random.h"
#include "state/Custom.h"

#include <algorithm>
#include <utility>

namespace lh::jobs {

namespace {

constexpr int kRedrawsAtMost = 11;

// The count serves as the exclusive upper bound of an index, so the list must be sorted by rising
// level. Levels 1, 1, 3, 5 at player level 3 give 3, which allows indices 0 to 2.
int eligibleTrailers(const std::vector<garage::TruckList::Truck>& trailers, int level) {
  return int(std::ranges::count_if(
      trailers, [level](const garage::TruckList::Truck& t) { return t.Level <= level; }));
}

// One trailer index per offer plus a first one that only takes part in the repeat check; a
// repeat is drawn again a few times, and the last redraw stands even if it repeats.
std::vector<int> drawTrailerIndices(int count, int eligible) {
  std::vector<int> drawn;
  for (int i = 0; i < count; ++i) {
    int value = lh::Random::range(0, eligible);
    for (int redraw = 0; redraw < kRedrawsAtMost && std::ranges::find(drawn, value) != drawn.end();
         ++redraw)
      value = lh::Random::range(0, eligible);
    drawn.push_back(value);
  }
  return drawn;
}

void shuffle(std::vector<SetCity::Job>& table) {
  lh::RandomGenerator generator;
  // Swaps from the end down; k may be n - 1 itself, which leaves that entry in place.
  for (std::size_t n = table.size(); n >= 2; --n) {
    const int k = generator.range(0, int(n));
    std::swap(table[std::size_t(k)], table[n - 1]);
  }
}

}  // namespace

float offerReward(float perKm, int km, int trailerLevel) {
  // At 10 a kilometre, 300 km gives 3000; a level 5 trailer adds 5 / 50, a tenth, for 3300.
  const float base = perKm * float(km);
  return base + base * (float(trailerLevel) / 50.0f);
}

std::vector<JobList::Job> drawOffers(std::vector<SetCity::Job>& table,
                                     const std::vector<garage::TruckList::Truck>& trailers,
                                     int level, const std::string& from) {
  const int eligible = eligibleTrailers(trailers, level);
  const std::vector<int> drawn = drawTrailerIndices(int(table.size()) + 1, eligible);
  shuffle(table);
  std::vector<JobList::Job> offers;
  if (trailers.empty()) return offers;
  // Starting at 1 passes over the extra first index and keeps JobID 0 free, which the current-job
  // page reads as no job.
  for (std::size_t i = 1; i <= table.size(); ++i) {
    const SetCity::Job& destination = table[i - 1];
    const garage::TruckList::Truck& trailer = trailers[std::size_t(drawn[i])];
    const float perKm = lh::Random::range(8.0f, 12.1f);
    JobList::Job offer;
    offer.Name = trailer.Name;
    offer.JobID = int(i);
    offer.RequiredLevel = trailer.Level;
    offer.From = from;
    offer.To = std::string(state::Custom::cityName(destination.City));
    offer.Reward = offerReward(perKm, destination.Km, trailer.Level);
    offer.Km = destination.Km;
    offers.push_back(std::move(offer));
  }
  return offers;
}

}  // namespace lh::jobs
