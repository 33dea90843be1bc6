/*
 * Checks the bounds and the repeatability of random numbers. The generators get fixed seeds, so
 * every run draws the same values; Random keeps one shared sequence, which is seeded again to
 * replay it.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace lh {
namespace {

TEST(Random, IntegerRangeExcludesItsMaximumAndReachesEveryOtherValue) {
  RandomGenerator generator(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = generator.range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    seen.insert(v);
  }
  // The five values are 3, 4, 5, 6 and 7.
  EXPECT_EQ(seen.size(), 5u);
  // An empty range gives back its minimum.
  EXPECT_EQ(generator.range(4, 4), 4);
  EXPECT_EQ(generator.range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysInsideBothEnds) {
  RandomGenerator generator(11);
  // Each starts at the opposite end, so the draws pull them apart.
  float low = 1, high = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = generator.range(0.0f, 1.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GE(low, 0.0f);
  EXPECT_LE(high, 1.0f);
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
}

TEST(Random, SameSeedSameSequenceAndSeparateGeneratorsDoNotInterfere) {
  Random::seed(99);
  RandomGenerator fresh(99);
  const int a = Random::range(0, 1000);
  fresh.next();  // drawing from a separate generator leaves the engine's alone
  Random::seed(99);
  EXPECT_EQ(Random::range(0, 1000), a);
  RandomGenerator other(99);
  other.next();
  // Both generators have drawn once by now, so their second numbers are compared.
  EXPECT_EQ(fresh.next(), other.next());
}

}  // namespace
}  // namespace lh
