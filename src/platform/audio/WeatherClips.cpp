// Rain on the cab and thunder.
#include <algorithm>
#include <cmath>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/SynthTools.h"

namespace lh {
namespace {

using namespace synth;

// Rolling thunder: low noise whose loudness comes in gusts as the sound arrives from farther
// parts of the bolt.
struct ThunderShape {
  float seconds;
  float swell;   // seconds to the first peak
  float length;  // seconds per e-fold of the whole roll
  int gusts;
  float rumbleHz;
  float crack;  // strength of the near crack at the start, 0 for none
  std::uint64_t seed;
};

std::vector<float> thunder(const ThunderShape& shape) {
  Noise noise(shape.seed);
  int n = samplesFor(shape.seconds);
  std::vector<float> rumble = whiteNoise(n, noise);
  Biquad::lowPass(shape.rumbleHz).run(rumble);
  Biquad::lowPass(shape.rumbleHz * 1.5f).run(rumble);
  std::vector<float> grit = whiteNoise(n, noise);
  Biquad::bandPass(520.0f, 0.6f).run(grit);

  std::vector<float> gustAt(std::size_t(shape.gusts)), gustSize(std::size_t(shape.gusts));
  for (int g = 0; g < shape.gusts; ++g) {
    gustAt[std::size_t(g)] = shape.swell + noise.range(0.0f, shape.seconds * 0.6f);
    gustSize[std::size_t(g)] = noise.range(0.4f, 1.0f);
  }
  std::vector<float> out(std::size_t(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    float t = float(i) / kSampleRate;
    float roll =
        smoothstep(t / shape.swell) * std::exp(-std::max(0.0f, t - shape.swell) / shape.length);
    float gust = 0.35f;
    for (int g = 0; g < shape.gusts; ++g) {
      float d = t - gustAt[std::size_t(g)];
      if (d > 0.0f)
        gust += gustSize[std::size_t(g)] * std::min(1.0f, d / 0.06f) * std::exp(-d / 0.45f);
    }
    out[std::size_t(i)] =
        roll * gust * (rumble[std::size_t(i)] * 6.0f + grit[std::size_t(i)] * 0.5f);
  }
  if (shape.crack > 0.0f) {
    // The near crack: a bright tearing burst before the roll.
    Biquad tear = Biquad::highPass(700.0f);
    int crack = samplesFor(0.35f);
    for (int i = 0; i < std::min(crack, n); ++i) {
      float t = float(i) / kSampleRate;
      float envelope = std::min(1.0f, t / 0.003f) * std::exp(-t / 0.07f);
      float tearing = 0.6f + 0.4f * noise.bipolar();  // crackle: the burst is ragged
      out[std::size_t(i)] += shape.crack * envelope * tearing * tear.process(noise.bipolar());
    }
  }
  normalize(out, 0.9f);
  fadeIn(out, 0.002f);
  fadeOut(out, 0.5f);
  return out;
}

}  // namespace

std::vector<float> synthThunder(int variant) {
  if (variant == 0) return thunder({6.0f, 0.08f, 1.6f, 6, 160.0f, 0.6f, 91});
  return thunder({7.0f, 0.7f, 2.2f, 8, 110.0f, 0.0f, 92});
}

std::vector<float> synthRain() {
  Noise noise(101);
  constexpr float kSeconds = 4.0f;
  int n = samplesFor(kSeconds);
  // The wash of many far drops: broad noise, softened at both ends of the band.
  std::vector<float> out = whiteNoise(n, noise);
  Biquad::lowPass(5500.0f).runCircular(out);
  Biquad::highPass(350.0f).runCircular(out);
  for (float& s : out) s *= 0.25f;
  // Near drops on the roof and glass: short rings, each somewhere in the loop (they wrap, so
  // the loop has no seam).
  int drops = int(kSeconds * 320.0f);
  for (int d = 0; d < drops; ++d) {
    double at = noise.range(0.0f, float(n));
    bool heavy = noise.unit() < 0.08f;
    float hz = heavy ? noise.range(450.0f, 900.0f) : noise.range(1800.0f, 5200.0f);
    float amplitude = heavy ? noise.range(0.15f, 0.35f) : noise.range(0.03f, 0.12f);
    addRing(out, at, hz, amplitude, heavy ? 0.008f : noise.range(0.0015f, 0.004f), true);
  }
  normalize(out, 0.6f);
  return out;
}

}  // namespace lh
