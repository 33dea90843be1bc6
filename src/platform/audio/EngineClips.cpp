// The diesel: every firing of a cylinder is a pressure pulse that rings the engine block and the
// exhaust, plus the sharp knock of diesel combustion. Six cylinders a little unlike each other
// give the lumpy beat of a big engine at idle. Load makes the pulses harder and adds exhaust roar
// and turbo whistle.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/SynthTools.h"

namespace lh {
namespace {

using namespace synth;

// Cylinder-to-cylinder spread of combustion strength; unequal on purpose.
constexpr std::array<float, 6> kCylinderGain = {1.0f, 0.84f, 1.1f, 0.92f, 1.14f, 0.88f};

struct EngineMoment {
  float rpm = 0.0f;
  float load = 0.0f;
  float fuel = 1.0f;  // 0: the pistons only compress air (cranking, running down)
};

// Six cylinders, four strokes: three firings per revolution.
float firingsPerSecond(float rpm) { return rpm / 20.0f; }

void addBurst(std::vector<float>& out, double position, Biquad filter, float amplitude,
              float decaySeconds, bool wrap, Noise& noise) {
  int length = int(decaySeconds * 6.0f * kSampleRate);
  std::vector<float> burst(static_cast<std::size_t>(length));
  float envelope = amplitude, factor = std::exp(-1.0f / (decaySeconds * kSampleRate));
  for (float& s : burst) {
    s = filter.process(noise.bipolar()) * envelope;
    envelope *= factor;
  }
  mixInto(out, burst, int(std::lround(position)), wrap);
}

void addFiring(std::vector<float>& out, double position, const EngineMoment& m, int cylinder,
               bool wrap, Noise& noise) {
  float s = kCylinderGain[std::size_t(cylinder)] * m.fuel;
  float compression = 0.16f * (1.0f - 0.5f * m.fuel);
  double at = position + noise.range(-6.0f, 6.0f);  // combustion never comes exactly on time
  // The block's low thump changes little with load; the exhaust's roar is what load adds.
  addRing(out, at, 52.0f * noise.range(0.97f, 1.03f),
          0.9f * (s * (0.7f + 0.3f * m.load) + compression), 0.020f, wrap);
  addRing(out, at, 148.0f * noise.range(0.95f, 1.05f),
          0.55f * s * (0.6f + 0.4f * m.load) + 0.3f * compression, 0.012f, wrap);
  addRing(out, at, 390.0f, 0.3f * s * (0.5f + 0.8f * m.load), 0.006f, wrap);
  float roar = (s + compression) * (0.15f + 1.0f * m.load);
  addBurst(out, at, Biquad::bandPass(650.0f, 0.7f), roar * 1.6f, 0.006f + 0.01f * m.load, wrap,
           noise);
  // Diesel knock: the sharp rattle of fuel igniting by compression, loudest at idle.
  float knock = s * (0.22f + 0.12f * (1.0f - m.load));
  addBurst(out, at + 40.0, Biquad::bandPass(2300.0f, 1.8f), knock * 3.0f, 0.0025f, wrap, noise);
  addRing(out, at + 40.0, 3150.0f * noise.range(0.97f, 1.03f), knock * 0.25f, 0.0015f, wrap);
}

// Lays the firings of an engine whose state follows `at(t)` over the buffer.
void renderFirings(std::vector<float>& out, const std::function<EngineMoment(float)>& at, bool wrap,
                   Noise& noise) {
  double phase = 0.0;
  int cylinder = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    EngineMoment m = at(float(i) / kSampleRate);
    double step = firingsPerSecond(m.rpm) / kSampleRate;
    phase += step;
    if (phase < 1.0 || step <= 0.0) continue;
    phase -= 1.0;
    addFiring(out, double(i) - phase / step, m, cylinder, wrap, noise);
    cylinder = (cylinder + 1) % 6;
  }
}

// Noise shaped by one filter and made periodic over the buffer.
std::vector<float> loopNoise(int n, Biquad filter, float amplitude, Noise& noise) {
  std::vector<float> out = whiteNoise(n, noise);
  filter.runCircular(out);
  for (float& s : out) s *= amplitude;
  return out;
}

// A ring that starts at zero pushes one way first; many of them add up to an offset that would
// pop whenever a voice starts or stops, so what lies below the engine's lowest note goes.
void removeOffset(std::vector<float>& samples, bool loop) {
  Biquad filter = Biquad::highPass(30.0f);
  if (loop) {
    filter.runCircular(samples);
  } else {
    filter.run(samples);
  }
}

// A gentle limiter: keeps full-throttle peaks inside [-1, 1] without a hard edge.
void softLimit(std::vector<float>& samples) {
  for (float& s : samples) s = std::tanh(s);
}

}  // namespace

std::vector<float> synthEngineLoop(const EngineToneParams& params) {
  Noise noise(params.seed);
  float rpm = std::max(params.rpm, 60.0f), load = std::clamp(params.load, 0.0f, 1.0f);
  // Whole engine cycles (six firings) per loop, so the beat pattern repeats exactly at the seam.
  float cycleSeconds = 6.0f / firingsPerSecond(rpm);
  int cycles = std::max(1, int(std::lround(params.seconds / cycleSeconds)));
  int n = samplesFor(cycles * cycleSeconds);
  rpm = 6.0f * float(cycles) * kSampleRate / float(n) * 20.0f;  // what the rounding left
  std::vector<float> out(std::size_t(n), 0.0f);
  renderFirings(
      out,
      [&](float) {
        return EngineMoment{rpm, load, 1.0f};
      },
      true, noise);

  // Turbo whistle and intake hiss rise with load; a whole number of cycles per loop keeps them
  // periodic too.
  float loopSeconds = float(n) / kSampleRate;
  float whistleHz = std::round(2600.0f * rpm / 1500.0f * loopSeconds) / loopSeconds;
  float wobbleHz = std::round(3.0f * loopSeconds) / loopSeconds;
  std::vector<float> hiss =
      loopNoise(n, Biquad::bandPass(2400.0f, 0.9f), 0.04f + 0.08f * load, noise);
  std::vector<float> rumble = loopNoise(n, Biquad::lowPass(110.0f), 0.35f + 0.25f * load, noise);
  float firingHz = firingsPerSecond(rpm);
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kSampleRate;
    float pulse = 0.6f + 0.4f * sine(firingHz * t);
    float whistle = 0.025f * load * load * (1.0f + 0.2f * sine(wobbleHz * t));
    out[std::size_t(i)] +=
        hiss[std::size_t(i)] * pulse + rumble[std::size_t(i)] + whistle * sine(whistleHz * t);
  }
  for (float& s : out) s *= 0.55f;
  removeOffset(out, true);
  softLimit(out);
  return out;
}

std::vector<float> synthEngineStart() {
  Noise noise(11);
  std::vector<float> out(std::size_t(samplesFor(2.4f)), 0.0f);
  constexpr float kCatch = 1.05f, kStarterOff = 1.2f;
  auto moment = [&](float t) {
    if (t < kCatch) return EngineMoment{170.0f, 0.0f, 0.0f};
    if (t < 1.4f) {
      float rise = smoothstep((t - kCatch) / 0.35f);
      return EngineMoment{170.0f + 800.0f * rise, 0.7f, 1.0f};
    }
    float settle = std::exp(-(t - 1.4f) / 0.25f);
    return EngineMoment{600.0f + 370.0f * settle, 0.1f + 0.5f * settle, 1.0f};
  };
  renderFirings(out, moment, false, noise);

  // The starter: its pinion whines at the flywheel's tooth rate and drags at every compression.
  Biquad brushes = Biquad::bandPass(1100.0f, 0.8f);
  double whinePhase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    float t = float(i) / kSampleRate;
    if (t > kStarterOff + 0.15f) break;
    float spinUp = smoothstep(t / 0.12f), release = 1.0f - smoothstep((t - kStarterOff) / 0.12f);
    float drag = 0.5f + 0.5f * sine(firingsPerSecond(170.0f) * t);
    float hz = 330.0f * (1.0f - 0.1f * drag) * spinUp * (t > kStarterOff ? 1.15f : 1.0f);
    whinePhase += hz / kSampleRate;
    float w = float(whinePhase);
    float tone = 0.5f * sine(w) + 0.25f * sine(2.0f * w) + 0.12f * sine(3.0f * w);
    float level = 0.28f * spinUp * release * (0.75f + 0.25f * drag);
    out[i] += level * (tone + 0.6f * brushes.process(noise.bipolar()));
  }
  addRing(out, samplesFor(0.02f), 1800.0f, 0.35f, 0.01f, false);  // pinion engages
  addRing(out, samplesFor(0.02f), 620.0f, 0.3f, 0.02f, false);
  for (float& s : out) s *= 0.55f;
  removeOffset(out, false);
  softLimit(out);
  fadeIn(out, 0.003f);
  fadeOut(out, 0.35f);
  return out;
}

std::vector<float> synthEngineStop() {
  Noise noise(12);
  std::vector<float> out(std::size_t(samplesFor(1.8f)), 0.0f);
  constexpr float kRunDown = 1.3f;
  auto moment = [&](float t) {
    float left = std::max(0.0f, 1.0f - t / kRunDown);
    float fuel = t < 0.05f ? 1.0f : 0.0f;  // the last injected charge burns, then none
    return EngineMoment{600.0f * std::pow(left, 0.7f), 0.0f, fuel};
  };
  renderFirings(out, moment, false, noise);
  // The engine rocks back on its mounts as it stops.
  double end = samplesFor(kRunDown);
  addRing(out, end, 42.0f, 0.9f, 0.06f, false);
  addRing(out, end, 130.0f, 0.35f, 0.03f, false);
  addBurst(out, end + samplesFor(0.03f), Biquad::bandPass(900.0f, 1.2f), 0.3f, 0.02f, false, noise);
  for (float& s : out) s *= 0.55f;
  removeOffset(out, false);
  softLimit(out);
  fadeIn(out, 0.003f);
  fadeOut(out, 0.2f);
  return out;
}

}  // namespace lh
