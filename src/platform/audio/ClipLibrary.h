#pragma once
// Every sound of the game by name, made in code the first time it is asked for and kept after.
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace lh {

struct ClipDescription {
  std::string_view name;
  bool loops;  // made to repeat without a seam; play it with loop on
};

class ClipLibrary {
 public:
  // Names: "EngineIdle", "EngineLoad" (see EngineSound.h), "EngineStart", "EngineStop", "Horn",
  // "AirBrake1".."AirBrake3", "BrakeOff", "Retarder", "IndicatorTick", "IndicatorTock", "Stick",
  // "Reverse", "Thunder1", "Thunder2", "Wiper", "Rain", "MenuSong", "UIClick".
  static std::span<const ClipDescription> catalogue();
  static bool has(std::string_view name);

  // The named clip, made now if this is the first request; nullptr (and a warning naming it) for
  // an unknown name.
  ClipRef get(std::string_view name);
  // Makes every clip now, so no sound is made in the middle of play.
  void makeAll();
  // How many clips are made so far.
  std::size_t madeCount() const { return clips_.size(); }

 private:
  std::map<std::string, ClipRef, std::less<>> clips_;
};

}  // namespace lh
