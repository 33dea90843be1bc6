// The truck's other sounds: air, horn, driveline, and the clicks of the cab.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/SynthTools.h"

namespace lh {
namespace {

using namespace synth;

// Air rushing from a valve: noise through a resonance that may glide, under an envelope.
struct HissShape {
  float seconds;
  float attack;          // seconds to full strength
  float decay;           // seconds per e-fold after the peak
  float startHz, endHz;  // the resonance glides between these
  float q;
  std::uint64_t seed;
};

std::vector<float> hiss(const HissShape& shape) {
  Noise noise(shape.seed);
  std::vector<float> out(std::size_t(samplesFor(shape.seconds)), 0.0f);
  Biquad air = Biquad::highPass(900.0f);
  Biquad resonance = Biquad::bandPass(shape.startHz, shape.q);
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / kSampleRate;
    if (i % 64 == 0) {  // a glide fine enough for the ear, cheap enough for the phone
      float along = t / shape.seconds;
      float hz = shape.startHz * std::pow(shape.endHz / shape.startHz, along);
      Biquad next = Biquad::bandPass(hz, shape.q);
      resonance.retune(next);
    }
    float envelope = t < shape.attack ? smoothstep(t / shape.attack)
                                      : std::exp(-(t - shape.attack) / shape.decay);
    float x = air.process(noise.bipolar());
    out[i] = envelope * (0.55f * x + 1.4f * resonance.process(x));
  }
  return out;
}

std::vector<float> finished(std::vector<float> samples, float peakLevel, float fade = 0.02f) {
  normalize(samples, peakLevel);
  fadeIn(samples, 0.002f);
  fadeOut(samples, fade);
  return samples;
}

// A click: a short noise tick and the rings of the part that is struck.
void addClick(std::vector<float>& out, double at, std::initializer_list<std::array<float, 3>> rings,
              float noiseLevel, Noise& noise) {
  Biquad bright = Biquad::highPass(2500.0f);
  int tick = samplesFor(0.0015f);
  for (int i = 0; i < tick; ++i) {
    int index = int(at) + i;
    if (index < int(out.size())) {
      out[std::size_t(index)] +=
          noiseLevel * bright.process(noise.bipolar()) * (1.0f - float(i) / tick);
    }
  }
  for (const auto& [hz, amplitude, decay] : rings) addRing(out, at, hz, amplitude, decay, false);
}

}  // namespace

std::vector<float> synthHorn() {
  Noise noise(21);
  std::vector<float> out(std::size_t(samplesFor(3.0f)), 0.0f);
  // Two trumpets a major third apart, slightly out of tune with each other as real ones are.
  const std::array<float, 2> trumpetHz = {277.0f, 349.8f};
  Biquad bell = Biquad::bandPass(1500.0f, 0.9f);
  std::array<double, 2> phase = {0.0, 0.13};
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / kSampleRate;
    // The air pressure builds: the horn starts flat and quiet and settles within 0.1 s.
    float build = smoothstep(t / 0.09f);
    float flutter = 1.0f + 0.002f * sine(5.3f * t) + 0.001f * noise.bipolar();
    float sample = 0.0f;
    for (std::size_t k = 0; k < 2; ++k) {
      phase[k] += trumpetHz[k] * (0.95f + 0.05f * build) * flutter / kSampleRate;
      phase[k] -= std::floor(phase[k]);  // harmonics are whole multiples: wrapping loses nothing
      float w = float(phase[k]);
      // A brassy spectrum: many harmonics falling off slowly, the lower ones strongest.
      for (int h = 1; h <= 14; ++h) sample += sine(w * float(h)) / std::pow(float(h), 0.9f);
    }
    float air = 0.25f * (1.0f - build) * noise.bipolar();
    out[i] = build * (0.6f * sample + 0.8f * bell.process(sample)) + air;
  }
  return finished(std::move(out), 0.85f, 0.12f);
}

std::vector<float> synthAirBrake(int variant) {
  // Short and sharp, long with a second gust, and a duller mid-length one.
  static const std::array<HissShape, 3> shapes = {{
      {0.9f, 0.012f, 0.22f, 5200.0f, 3600.0f, 1.6f, 31},
      {1.3f, 0.02f, 0.4f, 3400.0f, 2400.0f, 1.2f, 32},
      {0.7f, 0.006f, 0.15f, 6500.0f, 4200.0f, 2.0f, 33},
  }};
  const HissShape& shape = shapes[std::size_t(std::clamp(variant, 0, 2))];
  std::vector<float> out = hiss(shape);
  if (variant == 1) {
    HissShape gust = shape;
    gust.seconds = 0.8f, gust.decay = 0.25f, gust.seed = 34;
    std::vector<float> second = hiss(gust);
    for (float& s : second) s *= 0.7f;
    mixInto(out, second, samplesFor(0.35f), false);
  }
  // The valve opens with a thump of the pipes.
  addRing(out, 0.0, 120.0f, 0.5f, 0.02f, false);
  return finished(std::move(out), 0.8f, 0.08f);
}

std::vector<float> synthBrakeRelease() {
  // Softer and lower: air let out of the brake chambers, swelling in as the valve opens.
  std::vector<float> out = hiss({0.75f, 0.09f, 0.18f, 2600.0f, 1500.0f, 1.1f, 41});
  return finished(std::move(out), 0.6f, 0.08f);
}

std::vector<float> synthRetarder() {
  Noise noise(51);
  constexpr float kSeconds = 2.0f;
  int n = samplesFor(kSeconds);
  std::vector<float> out(std::size_t(n), 0.0f);
  // Every frequency completes whole cycles in the loop, so the seam is invisible.
  auto whole = [&](float hz) { return std::round(hz * kSeconds) / kSeconds; };
  const float rotor = whole(420.0f), mesh = whole(1890.0f), wobble = whole(1.5f);
  std::vector<float> rumble = whiteNoise(n, noise);
  Biquad::lowPass(180.0f).runCircular(rumble);
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kSampleRate;
    float sway = 1.0f + 0.15f * sine(wobble * t);
    float tone = 0.6f * sine(rotor * t) + 0.25f * sine(2.0f * rotor * t) +
                 0.12f * sine(3.0f * rotor * t) + 0.18f * sine(mesh * t);
    out[std::size_t(i)] = sway * tone + 1.2f * rumble[std::size_t(i)];
  }
  normalize(out, 0.7f);
  return out;
}

std::vector<float> synthIndicator(bool tock) {
  Noise noise(tock ? 62 : 61);
  std::vector<float> out(std::size_t(samplesFor(0.07f)), 0.0f);
  // The relay's armature lets go, then strikes its stop: two hits, the second the louder.
  if (tock) {
    addClick(out, samplesFor(0.004f), {{1900.0f, 0.35f, 0.004f}, {700.0f, 0.45f, 0.009f}}, 0.3f,
             noise);
  } else {
    addClick(out, 0.0, {{3600.0f, 0.1f, 0.002f}}, 0.2f, noise);
    addClick(out, samplesFor(0.004f), {{2900.0f, 0.4f, 0.003f}, {1100.0f, 0.45f, 0.007f}}, 0.4f,
             noise);
  }
  return finished(std::move(out), tock ? 0.55f : 0.65f, 0.01f);
}

std::vector<float> synthStalkClick() {
  Noise noise(71);
  std::vector<float> out(std::size_t(samplesFor(0.09f)), 0.0f);
  // A plastic lever over its detent: a light click, then the latch.
  addClick(out, 0.0, {{3400.0f, 0.2f, 0.002f}, {1300.0f, 0.2f, 0.004f}}, 0.3f, noise);
  addClick(out, samplesFor(0.018f), {{2700.0f, 0.4f, 0.003f}, {950.0f, 0.4f, 0.006f}}, 0.5f, noise);
  return finished(std::move(out), 0.6f, 0.01f);
}

std::vector<float> synthReverseBeeper() {
  std::vector<float> out(std::size_t(samplesFor(1.0f)), 0.0f);
  const float hz = 1200.0f;
  int on = samplesFor(0.5f), ramp = samplesFor(0.004f);
  for (int i = 0; i < on; ++i) {
    float t = float(i) / kSampleRate;
    // A piezo's hard tone: odd harmonics, kept below the top of the band.
    float tone = sine(hz * t) + sine(3.0f * hz * t) / 3.0f + sine(5.0f * hz * t) / 5.0f;
    float edge = std::min({1.0f, float(i) / ramp, float(on - i) / ramp});
    out[std::size_t(i)] = edge * tone;
  }
  normalize(out, 0.6f);
  return out;  // the pause ends at silence and the beep starts from it: the loop is seamless
}

std::vector<float> synthWiperMotor() {
  Noise noise(81);
  constexpr float kSeconds = 1.4f;  // one sweep there and back at pitch 1
  int n = samplesFor(kSeconds);
  std::vector<float> out(std::size_t(n), 0.0f);
  const float motorHz = 133.0f / kSeconds;  // a whole number of turns per sweep
  std::vector<float> brushes = whiteNoise(n, noise);
  Biquad::bandPass(3200.0f, 0.8f).runCircular(brushes);
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kSampleRate;
    // The motor strains mid-stroke and eases at each end where the arm turns.
    float strain = 0.55f + 0.45f * std::abs(sine(t / kSeconds * 0.5f * 2.0f));
    float hum =
        sine(motorHz * t) + 0.5f * sine(2.0f * motorHz * t) + 0.3f * sine(4.0f * motorHz * t);
    out[std::size_t(i)] = strain * (0.35f * hum + 0.5f * brushes[std::size_t(i)]);
  }
  // The linkage knocks softly where the arm turns round, at both ends of the sweep.
  for (float at : {0.02f, kSeconds / 2.0f + 0.02f}) {
    addRing(out, samplesFor(at), 210.0f, 0.5f, 0.02f, true);
    addRing(out, samplesFor(at), 1350.0f, 0.12f, 0.008f, true);
  }
  normalize(out, 0.5f);
  return out;
}

}  // namespace lh
