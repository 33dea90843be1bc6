/*
 * Generates and shapes the sample buffers from which sounds are built in code. Sources such as
 * whiteNoise() and addRing() fill or add to a buffer, the biquads colour it, and fades and
 * normalize() finish it. Layers are summed without clipping, so levels may pass 1 until
 * normalize() scales them. Circular variants treat the buffer as a ring, so a loop has no seam.
 */
#include "platform/audio/SynthTools.h"

#include <algorithm>
#include <array>

namespace lh::synth {
namespace {

constexpr int kTableSize = 4096;

// Built on the first call and kept. The extra last entry repeats the start of the cycle, so sine()
// can interpolate from the last step without wrapping its index.
const std::array<float, kTableSize + 1>& sineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[i] = float(std::sin(2.0 * M_PI * i / kTableSize));
    return t;
  }();
  return table;
}

struct Coefficients {
  float b0, b1, b2, a1, a2;
};

// Divides through by a0, which is why Biquad::process() has no a0 term.
Coefficients normalized(double b0, double b1, double b2, double a0, double a1, double a2) {
  return {float(b0 / a0), float(b1 / a0), float(b2 / a0), float(a1 / a0), float(a2 / a0)};
}

}  // namespace

float sine(float cycles) {
  float wrapped = cycles - float(int(cycles));  // truncation is cheaper than floor
  // Truncation goes toward zero, so negative input leaves a negative rest: -0.25 becomes 0.75,
  // index 3072, and gives -1.
  if (wrapped < 0.0f) wrapped += 1.0f;
  float index = wrapped * kTableSize;
  // Adding 1 to a tiny negative rest can round to exactly 1, index 4096. The cap then reads entry
  // 4095 with fraction 1, which is the last entry.
  int i = std::min(int(index), kTableSize - 1);
  float fraction = index - float(i);
  const auto& table = sineTable();
  return table[i] + (table[i + 1] - table[i]) * fraction;
}

Biquad Biquad::lowPass(float hz, float q) {
  double w = 2.0 * M_PI * hz / kSampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  auto k = normalized((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  Biquad f;
  f.b0_ = k.b0, f.b1_ = k.b1, f.b2_ = k.b2, f.a1_ = k.a1, f.a2_ = k.a2;
  return f;
}

Biquad Biquad::highPass(float hz, float q) {
  double w = 2.0 * M_PI * hz / kSampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  auto k = normalized((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
  Biquad f;
  f.b0_ = k.b0, f.b1_ = k.b1, f.b2_ = k.b2, f.a1_ = k.a1, f.a2_ = k.a2;
  return f;
}

Biquad Biquad::bandPass(float hz, float q) {
  double w = 2.0 * M_PI * hz / kSampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  auto k = normalized(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
  Biquad f;
  f.b0_ = k.b0, f.b1_ = k.b1, f.b2_ = k.b2, f.a1_ = k.a1, f.a2_ = k.a2;
  return f;
}

void Biquad::runCircular(std::span<float> samples) {
  for (float s : samples) process(s);  // warm-up only: the state now ends where the loop ends
  run(samples);
}

// Takes n draws from `noise`, so the order of calls sharing one generator affects the result. A
// negative n gives an empty buffer.
std::vector<float> whiteNoise(int n, Noise& noise) {
  std::vector<float> out(std::size_t(std::max(n, 0)));
  for (float& s : out) s = noise.bipolar();
  return out;
}

void mixInto(std::vector<float>& target, std::span<const float> source, int start, bool wrap) {
  int n = int(target.size());
  if (n == 0) return;
  for (std::size_t i = 0; i < source.size(); ++i) {
    int at = start + int(i);
    if (wrap) {
      at %= n;
      // The remainder of a negative number is negative in C++: with n = 10, a start of -3 lands on
      // sample 7.
      if (at < 0) at += n;
    } else if (at < 0 || at >= n) {
      continue;
    }
    target[std::size_t(at)] += source[i];
  }
}

void addRing(std::vector<float>& target, double position, float hz, float amplitude,
             float decaySeconds, bool wrap, float phaseCycles) {
  int n = int(target.size());
  if (n == 0) return;
  int first = int(std::ceil(position));
  int length = int(decaySeconds * 7.0f * kSampleRate);  // e^-7: below a 16-bit step
  float decayPerSample = std::exp(-1.0f / (decaySeconds * kSampleRate));
  // The ring starts between samples, so envelope and phase are set to their values at the first
  // whole one. Position 10.25 starts at sample 11, already 0.75 samples into the ring.
  float t0 = float(first - position) / kSampleRate;
  float envelope = amplitude * std::exp(-t0 / decaySeconds);
  float cycles = phaseCycles + hz * t0, step = hz / kSampleRate;
  for (int i = 0; i < length; ++i) {
    int at = first + i;
    if (wrap) {
      at %= n;
      if (at < 0) at += n;
    } else if (at >= n) {
      break;
    }
    // Samples before the buffer are skipped, but envelope and phase still move on, so a ring with
    // a negative position enters partly decayed.
    if (at >= 0) target[std::size_t(at)] += envelope * sine(cycles);
    envelope *= decayPerSample;
    cycles += step;
  }
}

void fadeIn(std::vector<float>& samples, float seconds) {
  // The fade shrinks to fit a shorter buffer. The first sample is multiplied by 0, and an empty
  // buffer never reaches the division.
  int n = std::min(samplesFor(seconds), int(samples.size()));
  for (int i = 0; i < n; ++i) samples[std::size_t(i)] *= float(i) / float(n);
}

void fadeOut(std::vector<float>& samples, float seconds) {
  int n = std::min(samplesFor(seconds), int(samples.size()));
  int size = int(samples.size());
  // Counts back from the end, so the last sample becomes exactly 0.
  for (int i = 0; i < n; ++i) samples[std::size_t(size - 1 - i)] *= float(i) / float(n);
}

float peak(std::span<const float> samples) {
  float p = 0.0f;
  for (float s : samples) p = std::max(p, std::abs(s));
  return p;
}

float rms(std::span<const float> samples) {
  if (samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : samples) sum += double(s) * s;
  return float(std::sqrt(sum / double(samples.size())));
}

void normalize(std::vector<float>& samples, float target) {
  float p = peak(samples);
  // Silence has no peak to scale by, and dividing by it would fill the buffer with NaN.
  if (p <= 0.0f) return;
  float gain = target / p;
  for (float& s : samples) s *= gain;
}

}  // namespace lh::synth
