#pragma once
// The game's sound: voices addressed by handles, one listener and a master volume, on top of a
// backend chosen at start (OpenAL when a device answers, else the null backend). Everything runs
// on the main thread; call update() once a frame.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace lh {

// A voice handle. A destroyed voice's handle goes stale (its generation no longer matches), so it
// reads as not playing and ignores every setting instead of reaching a reused slot.
struct VoiceId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 never names a voice
  bool valid() const { return generation != 0; }
  friend bool operator==(const VoiceId&, const VoiceId&) = default;
};

// The settings of a voice, as the game sets them.
struct VoiceSettings {
  float volume = 1.0f;  // 0 to 1
  float pitch = 1.0f;   // playback rate, 0 to 8
  bool loop = false;
  bool mute = false;
  bool spatial = false;      // false: 2D, heard as if at the listener (UI, music)
  glm::vec3 position{0.0f};  // world metres, used when spatial
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  friend bool operator==(const VoiceSettings&, const VoiceSettings&) = default;
};

enum class AudioBackendChoice {
  Automatic,  // OpenAL on a real device, else null
  OpenAl,     // OpenAL on any device that opens, even a silent one; null when none opens
  Null,
};

struct AudioEngineOptions {
  AudioBackendChoice backend = AudioBackendChoice::Automatic;
  // Set from ALSOFT_DRIVERS=null in the environment as well: CI asks for no device that way.
  bool honourEnvironment = true;
};

class AudioEngine {
 public:
  explicit AudioEngine(AudioEngineOptions options = {});
  // Runs on a backend made by the caller (tests with a backend of their own).
  explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  // "OpenAL" or "null".
  std::string_view backendName() const { return backend_->name(); }
  bool isNull() const { return backendName() == "null"; }

  // A new stopped voice with default settings; an invalid id when every voice is taken.
  VoiceId createVoice();
  // Stops and frees the voice; its id goes stale.
  void destroyVoice(VoiceId voice);
  bool exists(VoiceId voice) const;

  // Binding a clip stops the voice.
  void setClip(VoiceId voice, ClipRef clip);
  ClipRef clip(VoiceId voice) const;
  // Replaces every setting at once (values are clamped to their ranges).
  void setSettings(VoiceId voice, const VoiceSettings& settings);
  VoiceSettings settings(VoiceId voice) const;
  void setVolume(VoiceId voice, float volume);
  void setPitch(VoiceId voice, float pitch);
  void setLoop(VoiceId voice, bool loop);
  void setMute(VoiceId voice, bool mute);
  // Makes the voice 3D at a world position.
  void setPosition(VoiceId voice, const glm::vec3& position);
  // Makes the voice 2D: heard at the listener whatever its position.
  void setSpatial(VoiceId voice, bool spatial);

  // Plays the bound clip from its start (restarts a playing voice).
  void play(VoiceId voice);
  void stop(VoiceId voice);
  bool isPlaying(VoiceId voice) const;
  float playbackSeconds(VoiceId voice) const;

  // Plays a clip once on a pooled voice that frees itself when the clip ends. The id lets the
  // caller move, mute or stop it meanwhile; it goes stale once the sound is over.
  VoiceId playOneShot(ClipRef clip, const VoiceSettings& settings);

  void setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
  glm::vec3 listenerPosition() const { return listener_.position; }

  // Scales everything heard, 0 to 1 (the saved "Audio" setting).
  void setMasterVolume(float volume);
  float masterVolume() const { return listener_.gain; }

  // Holds every voice where it is, or lets them go on (app in the background and back).
  void setPaused(bool paused);
  bool paused() const { return paused_; }

  // Once a frame with real (unscaled) seconds: sound does not slow with the game's time scale.
  // Frees one-shot voices whose sound has ended.
  void update(float unscaledSeconds);

  // The values the backend holds for a voice, read back from it (tests, diagnostics).
  VoiceParams appliedParams(VoiceId voice) const;
  ListenerParams appliedListener() const { return backend_->listener(); }
  int voiceCount() const;
  int maxVoices() const { return backend_->maxVoices(); }

 private:
  struct Voice {
    std::uint32_t generation = 0;
    bool inUse = false;
    bool oneShot = false;
    ClipRef clip;
    VoiceSettings settings;
  };

  Voice* find(VoiceId voice);
  const Voice* find(VoiceId voice) const;
  VoiceId allocate();
  void push(VoiceId voice, const Voice& state);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  ListenerParams listener_;
  bool paused_ = false;
  bool warnedFull_ = false;
};

}  // namespace lh
