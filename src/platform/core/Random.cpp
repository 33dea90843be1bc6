/*
 * Turns four words of state into random numbers: seeding fills them, next() steps them, and the
 * integer range and value() each map one output. The float range builds on value(). The static
 * functions forward to one shared generator, so their callers all advance the same sequence.
 */
#include "platform/core/Random.h"

namespace lh {
namespace {

std::uint32_t rotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// splitmix32 spreads a small seed over the whole state, which must never be all zero.
std::uint32_t splitMix(std::uint32_t& x) {
  std::uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

RandomGenerator::RandomGenerator(std::uint32_t seedValue) { seed(seedValue); }

void RandomGenerator::seed(std::uint32_t value) {
  // The four inputs differ and the mix is one-to-one, so at most one word can be zero.
  for (auto& word : state_) word = splitMix(value);
}

std::uint32_t RandomGenerator::next() {
  const std::uint32_t result = rotateLeft(state_[1] * 5, 7) * 9;
  // Taken before the mixing below changes this word.
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotateLeft(state_[3], 11);
  return result;
}

int RandomGenerator::range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow int. For range(0, 10), a draw of 0x80000000 gives
  // 5 and the largest draw gives 9.
  const std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
  // Multiply-shift maps 32 random bits onto the span without the bias of a modulo.
  return int(std::int64_t(min) + std::int64_t((std::uint64_t(next()) * span) >> 32));
}

// 24 bits fit a float exactly; dividing by their largest value makes 1 reachable.
float RandomGenerator::value() { return float(next() >> 8) / float((1u << 24) - 1); }

float RandomGenerator::range(float min, float max) { return min + (max - min) * value(); }

void Random::seed(std::uint32_t value) { generator().seed(value); }
int Random::range(int min, int max) { return generator().range(min, max); }
float Random::range(float min, float max) { return generator().range(min, max); }
float Random::value() { return generator().value(); }

RandomGenerator& Random::generator() {
  static RandomGenerator shared;
  return shared;
}

}  // namespace lh
