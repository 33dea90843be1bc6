#pragma once
// Every sound of the game by name, made in code the first time it is asked for and kept after,
// or made on worker threads from the start so that loading a scene never waits for them.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace lh {

struct ClipDescription {
  std::string_view name;
  bool loops;  // made to repeat without a seam; play it with loop on
};

class ClipLibrary {
 public:
  ClipLibrary() = default;
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;
  // Waits for the clips being made in the background.
  ~ClipLibrary();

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
  // Starts making every clip not asked for yet on `threads` worker threads (at least one). The
  // clips are handed out at once; a sound played before its samples are made waits for them.
  // Where there are no threads (a browser build without them) it does nothing.
  void makeAllInBackground(unsigned threads);
  // How many clips are made or being made so far.
  std::size_t madeCount() const { return clips_.size(); }

 private:
  std::map<std::string, ClipRef, std::less<>> clips_;
  std::vector<std::thread> makers_;
};

}  // namespace lh
