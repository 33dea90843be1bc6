#pragma once
// Helpers for the sound tests: test clips and simple measurements of samples.
#include <cmath>
#include <complex>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace lh::audiotest {

// A quiet sine of the given length, for voices that only need a clip of known duration.
inline ClipRef toneClip(float seconds, int rate = 8000) {
  std::vector<float> samples(std::size_t(seconds * float(rate)));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.3f * float(i));
  return AudioClip::fromFloat("tone", rate, std::move(samples));
}

inline double rmsOf(std::span<const float> s) {
  double sum = 0;
  for (float x : s) sum += double(x) * x;
  return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

// Energy per frequency of a Hann-windowed stretch, by plain DFT (slow and obviously right).
inline std::vector<double> powerSpectrum(std::span<const float> s, std::size_t size) {
  std::vector<double> power(size / 2, 0.0);
  for (std::size_t k = 0; k < size / 2; ++k) {
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
      double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(size));
      sum += window * double(s[i]) * std::polar(1.0, -2.0 * M_PI * double(k * i) / double(size));
    }
    power[k] = std::norm(sum);
  }
  return power;
}

// Share of the energy above `hz`, averaged over several stretches of the clip.
inline double energyShareAbove(std::span<const float> s, int rate, double hz) {
  constexpr std::size_t kSize = 2048;
  double above = 0, total = 0;
  for (std::size_t start = 0; start + kSize <= s.size(); start += s.size() / 4) {
    auto power = powerSpectrum(s.subspan(start, kSize), kSize);
    for (std::size_t k = 1; k < power.size(); ++k) {
      total += power[k];
      if (double(k) * rate / double(kSize) >= hz) above += power[k];
    }
  }
  return total > 0 ? above / total : 0.0;
}

// The lag in [minLag, maxLag] where the clip's loudness envelope best repeats: the spacing of
// regular beats such as an engine's firings.
inline int beatLag(std::span<const float> s, int minLag, int maxLag) {
  std::vector<double> envelope(s.size());
  double smooth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    smooth += (std::abs(double(s[i])) - smooth) * 0.02;
    envelope[i] = smooth;
  }
  double mean = 0;
  for (double e : envelope) mean += e;
  mean /= double(envelope.size());
  int best = minLag;
  double bestScore = -1e300;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    double score = 0;
    for (std::size_t i = 0; i + std::size_t(lag) < envelope.size(); ++i) {
      score += (envelope[i] - mean) * (envelope[i + std::size_t(lag)] - mean);
    }
    if (score > bestScore) bestScore = score, best = lag;
  }
  return best;
}

}  // namespace lh::audiotest

namespace lh::audiotest {

// Energy of one frequency over a stretch (Goertzel).
inline double toneEnergy(std::span<const float> s, int rate, double hz) {
  double coefficient = 2.0 * std::cos(2.0 * M_PI * hz / rate), a = 0, b = 0;
  for (float x : s) {
    double next = x + coefficient * a - b;
    b = a;
    a = next;
  }
  return (a * a + b * b - coefficient * a * b) / double(s.size());
}

}  // namespace lh::audiotest
