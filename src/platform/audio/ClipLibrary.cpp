/*
 * Maps clip names to the functions that synthesise them and keeps each finished clip in a map. A
 * clip is made either inside get, on the caller's thread, or by worker threads that fulfil a
 * promise behind a clip already in the map. The workers touch only their shared work list, never
 * the map, so the map needs no lock as long as one thread uses the library.
 */
#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/EngineSound.h"
#include "platform/audio/SynthTools.h"
#include "platform/core/Log.h"

namespace lh {
namespace {

struct Recipe {
  ClipDescription description;
  // A plain function pointer; lambdas that capture nothing convert to it, which lets one synth
  // function fill several rows with different variants.
  std::vector<float> (*make)();
};

// The values are revolutions, load, seconds and noise seed: idle runs without load, the other at
// full load. Different seeds keep the two loops from sharing the same noise.
std::vector<float> engineIdle() { return synthEngineLoop({kEngineIdleClipRpm, 0.0f, 2.0f, 1}); }
std::vector<float> engineLoad() { return synthEngineLoop({kEngineLoadClipRpm, 1.0f, 2.0f, 2}); }

// The slowest to make come first, so background makers start them first: the menu song alone
// takes about as long as all the others together.
const std::array<Recipe, 20>& recipes() {
  // The table lives as long as the program, so pointers to its rows can be kept by the workers.
  // The array size must match the number of rows: a missing row would compile as an empty name
  // with a null function.
  static const std::array<Recipe, 20> table = {{
      {{"MenuSong", true}, synthMenuSong},
      {{"Thunder1", false}, [] { return synthThunder(0); }},
      {{"Horn", false}, synthHorn},
      {{"Thunder2", false}, [] { return synthThunder(1); }},
      {{"EngineIdle", true}, engineIdle},
      {{"EngineLoad", true}, engineLoad},
      {{"EngineStart", false}, synthEngineStart},
      {{"EngineStop", false}, synthEngineStop},
      {{"AirBrake1", false}, [] { return synthAirBrake(0); }},
      {{"AirBrake2", false}, [] { return synthAirBrake(1); }},
      {{"AirBrake3", false}, [] { return synthAirBrake(2); }},
      {{"BrakeOff", false}, synthBrakeRelease},
      {{"Retarder", true}, synthRetarder},
      {{"IndicatorTick", false}, [] { return synthIndicator(false); }},
      {{"IndicatorTock", false}, [] { return synthIndicator(true); }},
      {{"Stick", false}, synthStalkClick},
      {{"Reverse", true}, synthReverseBeeper},
      {{"Wiper", true}, synthWiperMotor},
      {{"Rain", true}, synthRain},
      {{"UIClick", false}, synthUiClick},
  }};
  return table;
}

const Recipe* findRecipe(std::string_view name) {
  const auto& table = recipes();
  auto found = std::find_if(table.begin(), table.end(),
                            [name](const Recipe& r) { return r.description.name == name; });
  return found == table.end() ? nullptr : &*found;
}

// Clips waiting for a maker thread, taken in order.
struct BackgroundWork {
  // Filled before the first thread starts and not resized afterwards, so threads can work on
  // different entries without a lock.
  std::vector<std::pair<const Recipe*, std::promise<std::vector<std::int16_t>>>> clips;
  std::atomic<std::size_t> next{0};

  void run() {
    // The atomic increment gives each index to one thread. With three clips and two threads, 0, 1
    // and 2 are handed out, then 3 and 4 end the two loops.
    for (std::size_t i = next++; i < clips.size(); i = next++) {
      try {
        clips[i].second.set_value(toInt16(clips[i].first->make()));
      } catch (...) {
        // An exception leaving a thread would end the program; stored here, it reaches whoever
        // reads the samples, and the thread goes on to the next clip.
        clips[i].second.set_exception(std::current_exception());
      }
    }
  }
};

}  // namespace

ClipLibrary::~ClipLibrary() {
  // Destroying a thread that has not been joined would end the program.
  for (std::thread& maker : makers_) maker.join();
}

std::span<const ClipDescription> ClipLibrary::catalogue() {
  static const auto descriptions = [] {
    std::vector<ClipDescription> out;
    for (const Recipe& r : recipes()) out.push_back(r.description);
    return out;
  }();
  return descriptions;
}

bool ClipLibrary::has(std::string_view name) { return findRecipe(name) != nullptr; }

ClipRef ClipLibrary::get(std::string_view name) {
  if (auto found = clips_.find(name); found != clips_.end()) return found->second;
  const Recipe* recipe = findRecipe(name);
  if (recipe == nullptr) {
    log::warning("Audio: no sound clip named \"" + std::string(name) + "\"");
    return nullptr;
  }
  ClipRef clip = AudioClip::fromFloat(std::string(name), synth::kSampleRate, recipe->make());
  clips_.emplace(std::string(name), clip);
  return clip;
}

void ClipLibrary::makeAll() {
  // Clips already given to the makers are found in the map, so this does not wait for them.
  for (const Recipe& r : recipes()) get(r.description.name);
}

void ClipLibrary::makeAllInBackground([[maybe_unused]] unsigned threads) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser build without threads has no background: each clip is made when first asked for.
#else
  if (!makers_.empty()) return;
  auto work = std::make_shared<BackgroundWork>();
  for (const Recipe& r : recipes()) {
    if (clips_.count(r.description.name)) continue;
    std::promise<std::vector<std::int16_t>> samples;
    // The future is taken before the promise moves into the work list; both keep the same shared
    // state. Sharing it lets more than one reader wait for the samples.
    clips_.emplace(std::string(r.description.name),
                   AudioClip::deferred(std::string(r.description.name), synth::kSampleRate,
                                       samples.get_future().share()));
    work->clips.emplace_back(&r, std::move(samples));
  }
  // Starts only once the list is complete. Each thread holds its own reference to the work, and a
  // count of 0 still gives one maker.
  for (unsigned i = 0; i < std::max(threads, 1u); ++i)
    makers_.emplace_back([work] { work->run(); });
#endif
}

}  // namespace lh
