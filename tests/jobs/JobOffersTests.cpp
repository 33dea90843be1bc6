// Drawing a city's offers from its destination table and the garage's trailer list.
#include "jobs/JobOffers.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace lh::jobs {

namespace {

using Trailer = garage::TruckList::Truck;
using state::Custom;

// Every call builds a fresh table in this fixed order. drawOffers shuffles the table it is given,
// so tests that compare with the unshuffled order or reseed must start from a new copy.
std::vector<SetCity::Job> berlinTable() {
  return {{Custom::Cities::Bremen, 390},    {Custom::Cities::Leipzig, 190},
          {Custom::Cities::Frankfurt, 545}, {Custom::Cities::Prague, 350},
          {Custom::Cities::Munich, 585},    {Custom::Cities::Milan, 1040},
          {Custom::Cities::Venice, 1100},   {Custom::Cities::Vienna, 680}};
}

// Trailers in order of rising level, as the garage lists them.
std::vector<Trailer> trailersOfLevels(std::initializer_list<int> levels) {
  std::vector<Trailer> list;
  // The name uses the list's size before the push, so levels {1, 2, 5} become "T0", "T1" and "T2".
  // Tests identify a trailer by that name, which makes it the trailer's index too.
  for (int level : levels) list.push_back({"T" + std::to_string(list.size()), 0, 0, "", level});
  return list;
}

TEST(JobOffers, EveryDestinationGetsOneOfferNumberedFromOne) {
  lh::Random::seed(3);
  std::vector<SetCity::Job> table = berlinTable();
  const auto offers = drawOffers(table, trailersOfLevels({1, 1, 2, 3}), 1, "Berlin");
  ASSERT_EQ(offers.size(), 8u);
  std::set<std::string> destinations;
  // The table is read after the call, when drawOffers has already shuffled it. Offer i must match
  // row i of the new order, while JobID runs from 1 to 8 whatever the shuffle did.
  for (std::size_t i = 0; i < offers.size(); ++i) {
    const JobList::Job& offer = offers[i];
    EXPECT_EQ(offer.JobID, int(i) + 1);
    EXPECT_EQ(offer.From, "Berlin");
    EXPECT_EQ(offer.To, Custom::cityName(table[i].City)) << "offers follow the shuffled table";
    EXPECT_EQ(offer.Km, table[i].Km);
    EXPECT_TRUE(offer.Load.empty());
    destinations.insert(offer.To);
  }
  // A set drops repeats, so eight entries prove that no destination was offered twice.
  EXPECT_EQ(destinations.size(), 8u);
}

struct LevelCase {
  int level;
  std::initializer_list<int> trailerLevels;
  std::set<std::string> allowed;  // the trailers an offer may need
};

TEST(JobOffers, OffersNeedOnlyTrailersThePlayersLevelAllows) {
  // For player level 2 and trailers {1, 2, 5}, only T0 and T1 qualify, because T2 needs level 5.
  // Twenty seeds per case give a wrongly included trailer many chances to be drawn.
  const LevelCase cases[] = {
      {1, {1, 2, 5}, {"T0"}},
      {2, {1, 2, 5}, {"T0", "T1"}},
      {9, {1, 2, 5}, {"T0", "T1", "T2"}},
      {1, {3, 4}, {"T0"}},  // none allowed: every offer uses the first trailer
  };
  for (const LevelCase& c : cases) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      lh::Random::seed(seed);
      std::vector<SetCity::Job> table = berlinTable();
      for (const JobList::Job& offer :
           drawOffers(table, trailersOfLevels(c.trailerLevels), c.level, "Berlin")) {
        EXPECT_TRUE(c.allowed.contains(offer.Name)) << "level " << c.level << ": " << offer.Name;
      }
    }
  }
}

TEST(JobOffers, TrailersDoNotRepeatWhileThereAreEnough) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    lh::Random::seed(seed);
    std::vector<SetCity::Job> table = berlinTable();
    // Four rows against ten equally allowed trailers leave enough to choose from, so the four
    // offers must name four different ones.
    table.resize(4);
    std::set<std::string> names;
    for (const JobList::Job& offer :
         drawOffers(table, trailersOfLevels({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 1, "Berlin"))
      names.insert(offer.Name);
    EXPECT_EQ(names.size(), 4u) << "seed " << seed;
  }
}

// The factor is 1 + level / 50: level 1 gives 1.02, level 10 gives 1.2 and level 50 gives 2. The
// player's level of 60 is above each trailer level used, so the single trailer always qualifies.
TEST(JobOffers, RewardIsEightToTwelveEurosAKilometreRaisedByTheTrailersLevel) {
  struct Case {
    int trailerLevel;
    float factor;
  };
  for (const Case c : {Case{1, 1.02f}, Case{10, 1.2f}, Case{50, 2.0f}}) {
    lh::Random::seed(11);
    std::vector<SetCity::Job> table = berlinTable();
    for (const JobList::Job& offer :
         drawOffers(table, trailersOfLevels({c.trailerLevel}), 60, "Berlin")) {
      EXPECT_EQ(offer.RequiredLevel, c.trailerLevel);
      // The factors 0.9999 and 1.0001 leave room for float rounding. For 390 km at trailer level
      // 50 the reward must lie between about 8 * 390 * 2 = 6240 and 12.1 * 390 * 2 = 9438.
      EXPECT_GE(offer.Reward, 8.0f * offer.Km * c.factor * 0.9999f);
      EXPECT_LE(offer.Reward, 12.1f * offer.Km * c.factor * 1.0001f);
    }
  }
  EXPECT_FLOAT_EQ(offerReward(10.0f, 100, 50), 2000.0f) << "level 50 doubles the base";
  EXPECT_FLOAT_EQ(offerReward(8.0f, 500, 0), 4000.0f);
}

TEST(JobOffers, TheSameSeedDrawsTheSameOffers) {
  const auto draw = [](std::uint32_t seed) {
    lh::Random::seed(seed);
    std::vector<SetCity::Job> table = berlinTable();
    return drawOffers(table, trailersOfLevels({1, 1, 1, 2}), 2, "Berlin");
  };
  // Each draw reseeds and builds its own table, so a and b share nothing but the seed. c can be
  // read with a's indices because the same eight rows yield eight offers.
  const auto a = draw(5), b = draw(5), c = draw(6);
  ASSERT_EQ(a.size(), b.size());
  bool differs = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].To, b[i].To);
    EXPECT_EQ(a[i].Name, b[i].Name);
    EXPECT_EQ(a[i].Reward, b[i].Reward);
    // One differing reward or trailer name is enough; single offers may agree under both seeds.
    differs = differs || a[i].Reward != c[i].Reward || a[i].Name != c[i].Name;
  }
  EXPECT_TRUE(differs) << "another seed, other offers";
}

TEST(JobOffers, TheTableStaysShuffledForTheNextRefresh) {
  std::vector<SetCity::Job> table = berlinTable();
  drawOffers(table, trailersOfLevels({1}), 1, "Berlin");
  // This copy keeps the order after the first draw, since the second call shuffles the same table
  // again.
  const std::vector<SetCity::Job> once = table;
  bool moved = false;
  for (std::size_t i = 0; i < table.size(); ++i)
    moved = moved || table[i].City != berlinTable()[i].City;
  EXPECT_TRUE(moved);
  drawOffers(table, trailersOfLevels({1}), 1, "Berlin");
  // Multisets ignore order but count repeats, so a lost or doubled row would show as a difference
  // in distances.
  std::multiset<int> before, after;
  for (const auto& job : once) before.insert(job.Km);
  for (const auto& job : table) after.insert(job.Km);
  EXPECT_EQ(before, after) << "a shuffle keeps every destination";
}

TEST(JobOffers, AnEmptyTableDrawsOneIndexAndNoOffers) {
  lh::Random::seed(9);
  std::vector<SetCity::Job> table;
  EXPECT_TRUE(drawOffers(table, trailersOfLevels({1, 1, 1}), 1, "Berlin").empty());
  // The next number reveals how far the generator has moved. Reseeding with 9 and making one draw
  // by hand must lead to the same number, which fixes the count of draws that later results depend
  // on.
  const int next = lh::Random::range(0, 1000);
  lh::Random::seed(9);
  lh::Random::range(0, 3);
  EXPECT_EQ(lh::Random::range(0, 1000), next) << "exactly one draw";
}

TEST(JobOffers, WithoutTrailersThereAreNoOffers) {
  std::vector<SetCity::Job> table = berlinTable();
  // The table is full here, so the empty result comes from the missing trailers alone.
  EXPECT_TRUE(drawOffers(table, {}, 5, "Berlin").empty());
}

}  // namespace

}  // namespace lh::jobs
