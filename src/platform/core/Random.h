#pragma once
// Random numbers with the game's semantics: an integer range excludes its maximum, a float range
// includes both ends. `Random` is the engine's shared generator; a RandomGenerator is a separately
// seeded one. Both are xoshiro128** with our own mapping, so a seed gives the same numbers on
// every platform and standard library.
#include <array>
#include <cstdint>

namespace lh {

class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 0x2545F491u);
  void seed(std::uint32_t value);

  std::uint32_t next();
  // Uniform in [min, max); returns min when max <= min.
  int range(int min, int max);
  // Uniform in [min, max], both ends included.
  float range(float min, float max);
  // Uniform in [0, 1].
  float value();

 private:
  std::array<std::uint32_t, 4> state_;
};

class Random {
 public:
  static void seed(std::uint32_t value);
  static int range(int min, int max);
  static float range(float min, float max);
  static float value();
  static RandomGenerator& generator();
};

}  // namespace lh
