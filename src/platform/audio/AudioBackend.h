#pragma once
// What a sound backend must provide. The engine owns every voice's settings and hands the backend
// the values to apply; a backend only plays. Voice slots are small integers chosen by the engine,
// from 0 to maxVoices() - 1. Positions here are already in the game's frame (left-handed, y up,
// z forward); a backend converts them to its own.
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"

namespace lh {

// Everything a backend applies to one voice, as the engine computed it.
struct VoiceParams {
  float gain = 1.0f;   // volume with mute already applied, 0 to 1
  float pitch = 1.0f;  // playback rate, 0 stands still
  bool loop = false;
  bool spatial = false;  // false: heard at the listener, unattenuated (UI, music)
  glm::vec3 position{0.0f};
  float minDistance = 1.0f;    // metres of full volume before the roll-off starts
  float maxDistance = 500.0f;  // metres beyond which it gets no quieter
};

struct ListenerParams {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float gain = 1.0f;  // master volume
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Short name for logs: "OpenAL" or "null".
  virtual std::string_view name() const = 0;
  // How many voices may exist at once.
  virtual int maxVoices() const = 0;

  // Prepares a slot for use; false when the backend ran out of voices.
  virtual bool openVoice(int slot) = 0;
  // Stops the slot and frees what the backend holds for it.
  virtual void closeVoice(int slot) = 0;
  // Binds a clip (or none) to a stopped slot; the backend may keep the clip alive.
  virtual void setClip(int slot, const ClipRef& clip) = 0;
  virtual void apply(int slot, const VoiceParams& params) = 0;
  // Starts the bound clip from its beginning; nothing happens without a clip.
  virtual void play(int slot) = 0;
  virtual void stop(int slot) = 0;
  virtual bool isPlaying(int slot) const = 0;
  // Seconds into the clip of the playing voice; 0 when stopped.
  virtual float playbackSeconds(int slot) const = 0;
  // The values in force for a slot, read back from the backend itself (tests, diagnostics).
  virtual VoiceParams applied(int slot) const = 0;

  virtual void setListener(const ListenerParams& listener) = 0;
  virtual ListenerParams listener() const = 0;

  // Holds or resumes every voice where it is (app sent to the background and back).
  virtual void setPaused(bool paused) = 0;
  // Called once a frame with real seconds; a backend that plays by itself ignores it.
  virtual void advance(float seconds) = 0;
};

// Plays nothing and keeps the same state as a device would, advanced by advance(): a non-looping
// voice stops once its clip's length has passed at its pitch.
std::unique_ptr<AudioBackend> makeNullAudioBackend(int maxVoices = 256);

// Opens the default OpenAL device; nullptr (with the reason in `failure`) when there is none.
// With `acceptSilentDevice` false, OpenAL Soft's "No Output" device counts as none, since a
// device that discards the sound in real time is worse for tests than the null backend.
std::unique_ptr<AudioBackend> makeOpenAlBackend(bool acceptSilentDevice, std::string* failure);

}  // namespace lh
