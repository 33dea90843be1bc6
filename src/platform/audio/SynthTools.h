#pragma once
// Small building blocks for the sounds made in code: a seeded noise source, filters, a fast sine,
// and ways to lay sounds into a buffer. A looping clip is built "circularly": anything that runs
// past the end wraps to the start, so the last sample leads into the first like any other pair.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace lh::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;

inline int samplesFor(float seconds) { return int(std::lround(seconds * float(kSampleRate))); }

// Deterministic noise: every clip is the same on every device and in every test.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Uniform in [0, 1).
  float unit() { return float(next() >> 40) / float(1ull << 24); }
  // Uniform in [-1, 1).
  float bipolar() { return unit() * 2.0f - 1.0f; }
  float range(float low, float high) { return low + (high - low) * unit(); }

 private:
  std::uint64_t state_;
};

// sin(2 pi cycles), from a table: clips need millions of sines and tests build them in debug.
float sine(float cycles);

// Second-order filter (the usual cookbook forms); frequencies in Hz.
class Biquad {
 public:
  static Biquad lowPass(float hz, float q = 0.7071f);
  static Biquad highPass(float hz, float q = 0.7071f);
  static Biquad bandPass(float hz, float q);  // unity gain at the centre
  float process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  // Takes another filter's response and keeps this one's state, for a glide without clicks.
  void retune(const Biquad& other) {
    b0_ = other.b0_, b1_ = other.b1_, b2_ = other.b2_, a1_ = other.a1_, a2_ = other.a2_;
  }
  // Runs over the buffer in place.
  void run(std::span<float> samples) {
    for (float& s : samples) s = process(s);
  }
  // Filters a periodic buffer as if it repeated forever: a first pass warms the filter on the
  // buffer's end, so the output is periodic too and the loop seam stays smooth.
  void runCircular(std::span<float> samples);

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// White noise of n samples.
std::vector<float> whiteNoise(int n, Noise& noise);

// Adds `source` into `target` from `start`; with `wrap` anything past the end continues at the
// start (looping clips), else it is cut.
void mixInto(std::vector<float>& target, std::span<const float> source, int start, bool wrap);

// A decaying sine laid into the buffer at a fractional sample position: the ring of a struck body.
void addRing(std::vector<float>& target, double position, float hz, float amplitude,
             float decaySeconds, bool wrap, float phaseCycles = 0.0f);

// Linear fades at the ends (one-shot clips start and end at silence, so they never click).
void fadeIn(std::vector<float>& samples, float seconds);
void fadeOut(std::vector<float>& samples, float seconds);

float peak(std::span<const float> samples);
float rms(std::span<const float> samples);
// Scales so the largest magnitude is `target`; silence stays silence.
void normalize(std::vector<float>& samples, float target);

// A smooth 0 -> 1 step for t in [0, 1].
inline float smoothstep(float t) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return t * t * (3.0f - 2.0f * t);
}

// Hz of a MIDI note number (69 is A at 440 Hz).
inline float noteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

}  // namespace lh::synth
