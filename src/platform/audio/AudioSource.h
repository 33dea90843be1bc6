#pragma once
// A sound on a GameObject. 3D sources sound from their object's position, updated every frame;
// with spatialBlend 0 a source is 2D (UI, music) and heard the same wherever the camera is.
// Hiding the object or disabling the component stops it.
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Component.h"

namespace lh {

class AudioSystem;
class ComponentRegistry;
class Scene;

class AudioSource final : public Component {
 public:
  ClipRef clip;
  float volume = 1.0f;  // 0 to 1
  float pitch = 1.0f;   // playback rate, 0 to 8
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;    // plays `clip` whenever the source becomes live
  float spatialBlend = 0.0f;   // 0: 2D; 1: 3D. Devices cannot blend, so below 0.5 counts as 2D
  float minDistance = 1.0f;    // metres at full volume before the roll-off starts
  float maxDistance = 500.0f;  // metres beyond which it gets no quieter

  ~AudioSource() override;

  // Plays `clip` from its start (restarts it). Needs a live source: a hidden one only warns.
  void play();
  // Plays another clip once over whatever plays, at volume x volumeScale; overlapping calls
  // overlap. It follows the source's position and mute, and stop() ends it.
  void playOneShot(ClipRef oneShot, float volumeScale = 1.0f);
  // Stops the clip and every one-shot of this source.
  void stop();
  // True while the clip or any one-shot sounds (paused by the app counts as sounding).
  bool isPlaying() const;
  // Seconds into the clip; 0 when stopped.
  float time() const;

  void onEnable() override;
  void onDisable() override;

  // The clip's voice (invalid before the first play), for diagnostics and tests.
  VoiceId voice() const { return voice_; }

  // Brings the voices in line with the fields and the object's position (the system calls it
  // every frame; fields may be written directly in between).
  void sync();
  // The system is going away: forget its voices without touching it.
  void detachFromSystem();

 private:
  VoiceSettings settingsNow(float volumeScale = 1.0f) const;
  void releaseVoices();

  AudioSystem* system_ = nullptr;
  VoiceId voice_;
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  std::vector<OneShot> oneShots_;
};

// Mutes (or unmutes) every sound source of the scene, hidden ones included; sources added later
// are not affected. Returns how many sources it set.
int muteAllSources(Scene& scene, bool muted);

// Registers AudioSource and AudioListener with their fields for content loading and copies.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace lh

// A clip in content files is its name in the clip library ("Horn"), or null.
template <>
struct nlohmann::adl_serializer<lh::ClipRef> {
  static void to_json(json& j, const lh::ClipRef& clip);
  static void from_json(const json& j, lh::ClipRef& clip);
};
