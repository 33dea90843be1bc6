// The synthesised clips: each is there, as long as the game expects, audible, inside [-1, 1], and
// the loops join without a click. The engine's sound must change with revolutions and load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/EngineSound.h"
#include "platform/core/Log.h"

namespace lh {
namespace {

struct Expected {
  float seconds;
  bool loops;
};

// The row count must equal the catalogue's, and each catalogue name is looked up here, so adding,
// renaming or removing a clip means changing this table too.
const std::map<std::string, Expected>& expectedClips() {
  static const std::map<std::string, Expected> table = {
      {"EngineIdle", {2.0f, true}},      {"EngineLoad", {2.0f, true}},
      {"EngineStart", {2.4f, false}},    {"EngineStop", {1.8f, false}},
      {"Horn", {3.0f, false}},           {"AirBrake1", {0.9f, false}},
      {"AirBrake2", {1.3f, false}},      {"AirBrake3", {0.7f, false}},
      {"BrakeOff", {0.75f, false}},      {"Retarder", {2.0f, true}},
      {"IndicatorTick", {0.07f, false}}, {"IndicatorTock", {0.07f, false}},
      {"Stick", {0.09f, false}},         {"Reverse", {1.0f, true}},
      {"Thunder1", {6.0f, false}},       {"Thunder2", {7.0f, false}},
      {"Wiper", {1.4f, true}},           {"Rain", {4.0f, true}},
      {"MenuSong", {24.0f, true}},       {"UIClick", {0.04f, false}},
  };
  return table;
}

// One library for the whole file: making every clip takes a moment in a debug build.
ClipLibrary& library() {
  static ClipLibrary instance;
  return instance;
}

// How far apart the last and first samples are, against the jumps between neighbours inside
// the clip: a click at the seam stands out far above the clip's own steps.
double seamJumpOverTypicalStep(std::span<const float> s) {
  // Needs at least two samples: with fewer there are no steps, and the lookup below would read
  // past the end.
  std::vector<double> steps;
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(double(s[i]) - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  // The step that 99.9% of the others don't exceed, rather than the largest, so a few sharp
  // attacks can't hide a bad seam. One second at 44100 Hz has 44099 steps; index 44054 leaves 44
  // larger ones out.
  double typical = steps[std::size_t(double(steps.size()) * 0.999)];
  // The floor keeps a constant clip, whose steps are all zero, from dividing by zero.
  return std::abs(double(s.front()) - s.back()) / std::max(typical, 1e-9);
}

TEST(ClipLibrary, EveryClipHasItsLengthIsAudibleAndStaysInRange) {
  ASSERT_EQ(ClipLibrary::catalogue().size(), expectedClips().size());
  for (const ClipDescription& d : ClipLibrary::catalogue()) {
    std::string name(d.name);
    SCOPED_TRACE(name);
    auto expected = expectedClips().find(name);
    // Asserted rather than expected, since the iterator is dereferenced next.
    ASSERT_NE(expected, expectedClips().end()) << "a clip nobody expects";
    EXPECT_EQ(d.loops, expected->second.loops);
    ClipRef clip = library().get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), name);
    // The tolerance is 1% of the length: 0.24 s for MenuSong but only 0.0004 s for UIClick.
    EXPECT_NEAR(clip->lengthSeconds(), expected->second.seconds, 0.01f * expected->second.seconds);
    auto s = clip->samples();
    // Checked apart from the peak because std::max(peak, NaN) keeps the old peak, so a NaN would
    // slip through the range check below.
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float x) { return std::isfinite(x); }));
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    EXPECT_LE(peak, 1.0f) << "clips";
    EXPECT_GT(peak, 0.2f) << "too quiet to be heard over the engine";
    EXPECT_GT(audiotest::rmsOf(s), 0.02) << "nearly silent";
    double mean = 0;
    for (float x : s) mean += x;
    EXPECT_LT(std::abs(mean / double(s.size())), 0.01) << "an offset pops when a voice starts";
    // Loops are exempt, as they may join at any level; LoopsJoinWithoutAClick checks their ends
    // instead.
    if (!d.loops) {
      EXPECT_LT(std::abs(s.front()), 0.02f) << "a one-shot must start at silence";
      EXPECT_LT(std::abs(s.back()), 0.02f) << "a one-shot must end at silence";
    }
  }
}

TEST(ClipLibrary, LoopsJoinWithoutAClick) {
  for (const ClipDescription& d : ClipLibrary::catalogue()) {
    if (!d.loops) continue;
    SCOPED_TRACE(std::string(d.name));
    EXPECT_LE(seamJumpOverTypicalStep(library().get(d.name)->samples()), 1.0);
  }
  // The measure does catch a seam: a tone cut off mid-cycle clicks.
  std::vector<float> cut(44100);
  // 440.25 cycles fit in the second, so the tone stops a quarter cycle in, near its peak of 0.5,
  // while the first sample is 0. Its own steps are at most about 0.031, which puts the ratio near
  // 16.
  for (std::size_t i = 0; i < cut.size(); ++i)
    cut[i] = 0.5f * std::sin(2 * M_PI * 440.25 * i / 44100);
  EXPECT_GT(seamJumpOverTypicalStep(cut), 5.0);
}

TEST(ClipLibrary, MakesEachClipOnceAndRefusesUnknownNames) {
  // A library of its own, because the shared one may already hold other clips and the count below
  // must be exactly 1.
  ClipLibrary fresh;
  ClipRef first = fresh.get("UIClick");
  EXPECT_EQ(fresh.get("UIClick"), first);
  EXPECT_EQ(fresh.madeCount(), 1u);

  std::vector<std::string> warnings;
  // Captures nothing; the vector to fill arrives through the void pointer given to addSink.
  auto sink = [](log::Level, std::string_view line, void* out) {
    static_cast<std::vector<std::string>*>(out)->emplace_back(line);
  };
  log::addSink(sink, &warnings);
  EXPECT_EQ(fresh.get("Sounds/Kazoo"), nullptr);
  // Takes the same function and pointer as addSink, and runs before the assertions, so an early
  // return can't leave the log pointing at a dead vector.
  log::removeSink(sink, &warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Sounds/Kazoo"), std::string::npos);
  EXPECT_FALSE(ClipLibrary::has("Sounds/Kazoo"));
  EXPECT_TRUE(ClipLibrary::has("Horn"));
}

TEST(ClipLibrary, ClipsMadeInTheBackgroundAreTheSameAndKeepTheOnesAlreadyMade) {
  ClipLibrary background;
  // Made before the background run, which must then leave this clip in place instead of replacing
  // it.
  ClipRef early = background.get("UIClick");
  background.makeAllInBackground(3);
  EXPECT_EQ(background.madeCount(), ClipLibrary::catalogue().size());
  EXPECT_EQ(background.get("UIClick"), early) << "a clip handed out before stays the one";
  for (const ClipDescription& d : ClipLibrary::catalogue()) {
    SCOPED_TRACE(std::string(d.name));
    ClipRef clip = background.get(d.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), d.name);
    // Reading the samples waits for them: they are the very samples made in the foreground.
    auto made = clip->samples();
    auto expected = library().get(d.name)->samples();
    // The sizes must match first: std::equal with three iterators reads as many expected samples
    // as were made.
    ASSERT_EQ(made.size(), expected.size());
    EXPECT_TRUE(std::equal(made.begin(), made.end(), expected.begin()));
    EXPECT_TRUE(clip->ready());
  }
}

TEST(AudioClip, ADeferredClipWaitsForItsSamplesAndPassesOnAFailure) {
  // The promise stands in for the background work, so the test decides when the samples arrive.
  // 441 frames at 44100 Hz last 0.01 s, and the 16-bit value 8192 reads back as 8192 / 32768 =
  // 0.25.
  std::promise<std::vector<std::int16_t>> samples;
  ClipRef clip = AudioClip::deferred("Later", 44100, samples.get_future().share());
  EXPECT_FALSE(clip->ready());
  samples.set_value(std::vector<std::int16_t>(441, 8192));
  EXPECT_TRUE(clip->ready());
  EXPECT_EQ(clip->frames(), 441u);
  EXPECT_NEAR(clip->lengthSeconds(), 0.01f, 1e-6f);
  EXPECT_EQ(clip->samples().front(), 0.25f);

  std::promise<std::vector<std::int16_t>> failing;
  ClipRef broken = AudioClip::deferred("Broken", 44100, failing.get_future().share());
  failing.set_exception(std::make_exception_ptr(std::runtime_error("no memory")));
  // The stored exception surfaces at the first call that needs the samples, here the frame count,
  // and not when the clip is created.
  EXPECT_THROW((void)broken->frames(), std::runtime_error);
}

TEST(EngineClip, LoadMakesTheSameRevolutionsLouderAndRougher) {
  // The two calls differ only in load, so any difference measured comes from it.
  auto idle = synthEngineLoop({1200.0f, 0.0f, 1.0f, 7});
  auto pulling = synthEngineLoop({1200.0f, 1.0f, 1.0f, 7});
  double loudness = audiotest::rmsOf(pulling) / audiotest::rmsOf(idle);
  EXPECT_GT(loudness, 1.4) << loudness;
  // A share of the energy, not an amount: a loop that is merely louder keeps the same share, so
  // this part passes only if the spectrum shifts upwards.
  double idleBright = audiotest::energyShareAbove(idle, 44100, 500.0);
  double pullingBright = audiotest::energyShareAbove(pulling, 44100, 500.0);
  EXPECT_GT(pullingBright, idleBright * 1.2) << "idle " << idleBright << ", load " << pullingBright;
}

// At 600 rpm the engine turns 10 times a second and fires 30 times, which makes 44100 / 30 = 1470
// samples between firings.
TEST(EngineClip, FiringsComeThreeTimesARevolution) {
  struct Case {
    float rpm;
    int firingSamples;  // 44100 / (rpm / 20)
  };
  for (Case c : {Case{600.0f, 1470}, Case{1200.0f, 735}, Case{1500.0f, 588}}) {
    SCOPED_TRACE(c.rpm);
    auto loop = synthEngineLoop({c.rpm, 0.5f, 1.0f, 3});
    // The search runs from 0.6 to 1.4 times the expected spacing, 882 to 2058 samples for 1470.
    // That shuts out 735 and 2940, half and double the spacing, where a regular beat can also
    // match itself.
    int lag = audiotest::beatLag(loop, int(c.firingSamples * 0.6), int(c.firingSamples * 1.4));
    EXPECT_NEAR(lag, c.firingSamples, c.firingSamples * 0.03);
  }
}

TEST(EngineClip, LoopsHoldWholeEngineCycles) {
  // 0.1 s per cycle at 1200 rpm: 0.95 s must round to a whole number of cycles.
  auto loop = synthEngineLoop({1200.0f, 0.3f, 0.95f, 3});
  // A cycle is two revolutions, 4410 samples at 1200 rpm. The requested 0.95 s would be 9.5
  // cycles; one sample too many already shifts the quotient by 0.0002, far beyond the tolerance.
  double cycles = double(loop.size()) / 4410.0;
  EXPECT_NEAR(cycles, std::round(cycles), 1e-9);
}

TEST(HornClip, SoundsTwoTonesAMajorThirdApart) {
  // Kept in a named vector because the span below doesn't own its samples.
  const std::vector<float> samples = library().get("Horn")->samples();
  // One second from the middle of the three-second clip, clear of its start and its end.
  auto horn = std::span<const float>(samples).subspan(44100 / 2, 44100);
  double low = audiotest::toneEnergy(horn, 44100, 277.0);
  double high = audiotest::toneEnergy(horn, 44100, 349.8);
  // A frequency between the two tones serves as the floor, so the test needs no absolute level.
  // 349.8 / 277 is about 1.26, four semitones.
  double between = audiotest::toneEnergy(horn, 44100, 313.0);
  EXPECT_GT(low, 50.0 * between);
  EXPECT_GT(high, 50.0 * between);
}

}  // namespace
}  // namespace lh
