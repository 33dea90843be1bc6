// The menu song and the interface click. The song is eight bars in C major at 80 beats a
// minute: a soft pad, an electric-piano arpeggio, a bass and a simple tune. Notes that ring past
// the last bar wrap into the first, as they would when the song repeats, so the loop is seamless.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/SynthTools.h"

namespace lh {
namespace {

using namespace synth;

constexpr float kBeatsPerMinute = 80.0f;
constexpr int kBars = 8;
constexpr int kBeatSamples =
    33075;  // 0.75 s: a whole number of samples keeps every note on the grid

struct Chord {
  std::array<int, 4> voicing;  // MIDI notes of the pad, around middle C
  int bass;
};

// | Cmaj7 | Am7 | Dm7 | G7sus4 | Cmaj7 | Em7 | Fmaj7 | Gsus4 |
constexpr std::array<Chord, kBars> kChords = {{
    {{52, 55, 59, 60}, 36},
    {{52, 55, 57, 60}, 45},
    {{53, 57, 60, 62}, 38},
    {{53, 55, 60, 62}, 43},
    {{52, 55, 59, 60}, 36},
    {{52, 55, 59, 62}, 40},
    {{53, 57, 60, 64}, 41},
    {{50, 55, 60, 62}, 43},
}};

struct MelodyNote {
  float beat;
  float beats;
  int midi;
};

// Two four-bar phrases; the last note (D) leads back up to the first (E).
constexpr std::array<MelodyNote, 32> kMelody = {{
    {0, 1.5f, 76},     {1.5f, 0.5f, 74},  {2, 1, 72},       {3, 1, 67},        {4, 1.5f, 69},
    {5.5f, 0.5f, 72},  {6, 1.5f, 76},     {7.5f, 0.5f, 74}, {8, 1.5f, 77},     {9.5f, 0.5f, 76},
    {10, 1, 74},       {11, 1, 69},       {12, 2, 74},      {14, 1, 72},       {15, 1, 71},
    {16, 1.5f, 76},    {17.5f, 0.5f, 79}, {18, 1, 76},      {19, 1, 72},       {20, 1.5f, 71},
    {21.5f, 0.5f, 74}, {22, 1, 79},       {23, 1, 76},      {24, 1.5f, 77},    {25.5f, 0.5f, 76},
    {26, 1, 72},       {27, 1, 69},       {28, 1.5f, 74},   {29.5f, 0.5f, 72}, {30, 1, 71},
    {31, 0.5f, 74},    {31.5f, 0.5f, 74},
}};

// Renders `seconds` of a voice from `start`, wrapping around the loop.
template <class Voice>
void renderVoice(std::vector<float>& out, int start, float seconds, Voice&& voice) {
  int n = int(out.size()), length = samplesFor(seconds);
  for (int i = 0; i < length; ++i) {
    out[std::size_t((start + i) % n)] += voice(float(i) / kSampleRate);
  }
}

// Envelope that rises over `attack`, holds until `hold` and dies away over `release`.
float swell(float t, float attack, float hold, float release) {
  if (t < attack) return t / attack;
  if (t < hold) return 1.0f;
  return std::max(0.0f, 1.0f - (t - hold) / release);
}

void addPad(std::vector<float>& out, int start, int midi, float seconds) {
  float hz = noteHz(float(midi));
  renderVoice(out, start, seconds + 0.9f, [=](float t) {
    float tone = sine(hz * t) + 0.8f * sine(hz * 1.003f * t) + 0.25f * sine(2.0f * hz * t);
    float shimmer = 1.0f + 0.1f * sine(0.7f * t);
    return 0.035f * swell(t, 0.6f, seconds, 0.9f) * shimmer * tone;
  });
}

// exp(-t / seconds) one sample further on: notes decay by multiplying, not by calling exp.
float decayStep(float seconds) { return std::exp(-1.0f / (seconds * kSampleRate)); }

void addPiano(std::vector<float>& out, int start, int midi, float velocity) {
  float hz = noteHz(float(midi));
  float strike = 1.3f, ring = 0.09f * velocity;
  const float strikeStep = decayStep(0.25f), ringStep = decayStep(0.9f);
  renderVoice(out, start, 2.4f, [&](float t) {
    // Two-operator FM: the bright strike mellows as the modulation dies away.
    float index = strike + 0.15f;
    float tone = sine(hz * t + index * sine(hz * t) / kTwoPi);
    float edges = std::min({1.0f, t / 0.003f, (2.4f - t) / 0.1f});
    float sample = ring * edges * tone;
    strike *= strikeStep;
    ring *= ringStep;
    return sample;
  });
}

void addBass(std::vector<float>& out, int start, int midi, float seconds) {
  float hz = noteHz(float(midi));
  float level = 0.14f;
  const float step = decayStep(2.0f);
  renderVoice(out, start, seconds + 0.15f, [&](float t) {
    float tone = sine(hz * t) + 0.4f * sine(2.0f * hz * t) + 0.1f * sine(3.0f * hz * t);
    float sample = level * swell(t, 0.01f, seconds, 0.15f) * tone;
    level *= step;
    return sample;
  });
}

void addLead(std::vector<float>& out, int start, int midi, float seconds) {
  float hz = noteHz(float(midi));
  double phase = 0.0;
  renderVoice(out, start, seconds + 0.25f, [&](float t) {
    float vibrato = 1.0f + 0.004f * smoothstep((t - 0.15f) / 0.3f) * sine(5.0f * t);
    phase += hz * vibrato / kSampleRate;
    float w = float(phase);
    float tone = sine(w) + 0.22f * sine(2.0f * w) + 0.07f * sine(3.0f * w);
    return 0.12f * swell(t, 0.04f, seconds * 0.92f, 0.25f) * tone;
  });
}

// A soft echo of the whole mix; run around the loop twice so the echo of the end lands at the
// start.
void addEcho(std::vector<float>& out, float delaySeconds, float feedback) {
  int n = int(out.size()), delay = samplesFor(delaySeconds);
  std::vector<float> echo(out.size(), 0.0f);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < n; ++i) {
      float previous = echo[std::size_t((i - delay + n) % n)];
      echo[std::size_t(i)] = feedback * (out[std::size_t((i - delay + n) % n)] + previous);
    }
  }
  for (int i = 0; i < n; ++i) out[std::size_t(i)] += 0.6f * echo[std::size_t(i)];
}

}  // namespace

std::vector<float> synthMenuSong() {
  static_assert(kBeatSamples == int(60.0f / kBeatsPerMinute * kSampleRate));
  const float beat = float(kBeatSamples) / kSampleRate;
  std::vector<float> out(std::size_t(kBars * 4 * kBeatSamples), 0.0f);
  // Arpeggio pattern over the pad's notes an octave up, in eighths.
  constexpr std::array<int, 8> kArpeggio = {0, 1, 2, 3, 2, 1, 3, 2};
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[std::size_t(bar)];
    int barStart = bar * 4 * kBeatSamples;
    for (int note : chord.voicing) addPad(out, barStart, note, 4.0f * beat - 0.2f);
    addBass(out, barStart, chord.bass, 2.0f * beat - 0.05f);
    addBass(out, barStart + 2 * kBeatSamples, chord.bass, 2.0f * beat - 0.05f);
    for (int e = 0; e < 8; ++e) {
      int note = chord.voicing[std::size_t(kArpeggio[std::size_t(e)])] + 12;
      float velocity = e % 2 == 0 ? 0.9f : 0.6f;
      addPiano(out, barStart + e * kBeatSamples / 2, note, velocity);
    }
  }
  for (const MelodyNote& note : kMelody) {
    addLead(out, int(std::lround(note.beat * kBeatSamples)), note.midi, note.beats * beat);
  }
  addEcho(out, beat * 0.75f, 0.35f);
  normalize(out, 0.8f);
  return out;
}

std::vector<float> synthUiClick() {
  Noise noise(111);
  std::vector<float> out(std::size_t(samplesFor(0.04f)), 0.0f);
  addRing(out, 0.0, 1650.0f, 0.5f, 0.005f, false);
  addRing(out, 0.0, 3300.0f, 0.2f, 0.002f, false);
  Biquad bright = Biquad::highPass(3000.0f);
  for (int i = 0; i < samplesFor(0.001f); ++i)
    out[std::size_t(i)] += 0.3f * bright.process(noise.bipolar());
  normalize(out, 0.6f);
  fadeIn(out, 0.0005f);
  fadeOut(out, 0.01f);
  return out;
}

}  // namespace lh
