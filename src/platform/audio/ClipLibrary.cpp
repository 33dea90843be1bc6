#include "platform/audio/ClipLibrary.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/EngineSound.h"
#include "platform/audio/SynthTools.h"
#include "platform/core/Log.h"

namespace lh {
namespace {

struct Recipe {
  ClipDescription description;
  std::vector<float> (*make)();
};

std::vector<float> engineIdle() { return synthEngineLoop({kEngineIdleClipRpm, 0.0f, 2.0f, 1}); }
std::vector<float> engineLoad() { return synthEngineLoop({kEngineLoadClipRpm, 1.0f, 2.0f, 2}); }

const std::array<Recipe, 20>& recipes() {
  static const std::array<Recipe, 20> table = {{
      {{"EngineIdle", true}, engineIdle},
      {{"EngineLoad", true}, engineLoad},
      {{"EngineStart", false}, synthEngineStart},
      {{"EngineStop", false}, synthEngineStop},
      {{"Horn", false}, synthHorn},
      {{"AirBrake1", false}, [] { return synthAirBrake(0); }},
      {{"AirBrake2", false}, [] { return synthAirBrake(1); }},
      {{"AirBrake3", false}, [] { return synthAirBrake(2); }},
      {{"BrakeOff", false}, synthBrakeRelease},
      {{"Retarder", true}, synthRetarder},
      {{"IndicatorTick", false}, [] { return synthIndicator(false); }},
      {{"IndicatorTock", false}, [] { return synthIndicator(true); }},
      {{"Stick", false}, synthStalkClick},
      {{"Reverse", true}, synthReverseBeeper},
      {{"Thunder1", false}, [] { return synthThunder(0); }},
      {{"Thunder2", false}, [] { return synthThunder(1); }},
      {{"Wiper", true}, synthWiperMotor},
      {{"Rain", true}, synthRain},
      {{"MenuSong", true}, synthMenuSong},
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

}  // namespace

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
  for (const Recipe& r : recipes()) get(r.description.name);
}

}  // namespace lh
