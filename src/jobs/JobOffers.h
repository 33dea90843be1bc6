#pragma once
// Drawing a city's job offers: each destination of the city's table gets a trailer the player's
// level allows, drawn at random without repeats where there are enough of them, and a reward of
// 8 to 12.1 euros a kilometre, more for trailers of a higher level.
#include "garage/TruckList.h"
#include "jobs/JobList.h"
#include "jobs/SetCity.h"

#include <string>
#include <vector>

namespace lh::jobs {

// The offers of `from` for a player of `level`, JobID 1 onwards. Draws from the engine's
// generator; shuffles `table` in place with a fresh default-seeded generator, and the table keeps
// that order. No trailers, no offers. TrailerSprite is left for the caller.
std::vector<JobList::Job> drawOffers(std::vector<SetCity::Job>& table,
                                     const std::vector<garage::TruckList::Truck>& trailers,
                                     int level, const std::string& from);

// The reward of a job of `km` kilometres at `perKm` euros with a trailer of `trailerLevel`.
float offerReward(float perKm, int km, int trailerLevel);

}  // namespace lh::jobs
