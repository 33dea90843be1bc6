/*
 * Turns the plain fields of a source into settings for engine voices. A source is live while it
 * holds a system pointer, from onEnable until onDisable or detachFromSystem; without one, a play
 * call only warns and the rest do nothing. The main voice is made at the first play and then
 * reused, each one-shot gets a voice of its own, and sync carries later field changes to them all.
 * The JSON functions at the end store a clip as its name.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace lh {

AudioSource::~AudioSource() {
  releaseVoices();
  if (system_) system_->remove(*this);
}

// Play, one-shots and sync all build their settings here, so they agree. The scale multiplies the
// source's own volume: 0.5 with a scale of 0.8 gives 0.4.
VoiceSettings AudioSource::settingsNow(float volumeScale) const {
  VoiceSettings s;
  s.volume = volume * volumeScale;
  s.pitch = pitch;
  s.loop = loop;
  s.mute = mute;
  s.spatial = spatialBlend >= 0.5f;
  s.position = transform().position();
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  return s;
}

void AudioSource::play() {
  if (!system_) {
    log::warning("Audio: cannot play the hidden or disabled sound source on " +
                 gameObject().path());
    return;
  }
  AudioEngine& engine = system_->engine();
  // A new voice is made only when the kept handle is empty or stale. The settings go in before the
  // start, so the sound begins at the right volume and place.
  if (!engine.exists(voice_)) voice_ = engine.createVoice();
  engine.setSettings(voice_, settingsNow());
  if (engine.clip(voice_) != clip) engine.setClip(voice_, clip);
  engine.play(voice_);
}

void AudioSource::playOneShot(ClipRef oneShot, float volumeScale) {
  if (!system_) {
    log::warning("Audio: cannot play the hidden or disabled sound source on " +
                 gameObject().path());
    return;
  }
  VoiceId voice = system_->engine().playOneShot(std::move(oneShot), settingsNow(volumeScale));
  // The scale is kept beside the handle because sync rebuilds the settings from the fields and
  // needs it again.
  if (voice.valid()) oneShots_.push_back({voice, volumeScale});
}

void AudioSource::stop() {
  if (!system_) return;
  AudioEngine& engine = system_->engine();
  engine.stop(voice_);
  for (const OneShot& shot : oneShots_) engine.stop(shot.voice);
  oneShots_.clear();  // their voices free themselves at the next update
}

bool AudioSource::isPlaying() const {
  if (!system_) return false;
  const AudioEngine& engine = system_->engine();
  return engine.isPlaying(voice_) ||
         std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& shot) { return engine.isPlaying(shot.voice); });
}

float AudioSource::time() const {
  return system_ ? system_->engine().playbackSeconds(voice_) : 0.0f;
}

void AudioSource::onEnable() {
  system_ = &AudioSystem::current();
  system_->add(*this);
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  // The pointer must be cleared last: releaseVoices returns at once without a system and would
  // leave the voices in the engine.
  releaseVoices();
  if (system_) system_->remove(*this);
  system_ = nullptr;
}

void AudioSource::sync() {
  if (!system_) return;
  AudioEngine& engine = system_->engine();
  if (engine.exists(voice_)) {
    VoiceSettings wanted = settingsNow();
    if (engine.settings(voice_) != wanted) engine.setSettings(voice_, wanted);
  }
  // The engine frees a one-shot when it ends, which makes its handle stale. Dropping those first
  // keeps the list from growing with every shot.
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !engine.exists(shot.voice); });
  for (const OneShot& shot : oneShots_) {
    VoiceSettings wanted = settingsNow(shot.volumeScale);
    // settingsNow copies the source's loop flag, but a one-shot has to end or its voice would
    // never be freed.
    wanted.loop = false;
    if (engine.settings(shot.voice) != wanted) engine.setSettings(shot.voice, wanted);
  }
}

void AudioSource::detachFromSystem() {
  system_ = nullptr;
  voice_ = {};
  oneShots_.clear();
}

void AudioSource::releaseVoices() {
  if (!system_) return;
  AudioEngine& engine = system_->engine();
  engine.destroyVoice(voice_);
  for (const OneShot& shot : oneShots_) engine.destroyVoice(shot.voice);
  voice_ = {};
  oneShots_.clear();
}

int muteAllSources(Scene& scene, bool muted) {
  std::vector<AudioSource*> sources = scene.findObjectsOfType<AudioSource>(true);
  for (AudioSource* source : sources) {
    source->mute = muted;
    // For a source that is not live this returns at once, and the new flag is read at its next
    // play.
    source->sync();  // heard at once, not only from the next frame
  }
  return int(sources.size());
}

void registerAudioComponents(ComponentRegistry& registry) {
  registry.add<AudioSource>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance);
  registry.add<AudioListener>("AudioListener");
}

}  // namespace lh

void nlohmann::adl_serializer<lh::ClipRef>::to_json(json& j, const lh::ClipRef& clip) {
  j = clip ? json(clip->name()) : json(nullptr);
}

void nlohmann::adl_serializer<lh::ClipRef>::from_json(const json& j, lh::ClipRef& clip) {
  // A value that is neither null nor a string makes the conversion below throw.
  if (j.is_null()) {
    clip = nullptr;
  } else {
    // An unknown name is logged by the library and leaves the source without a clip.
    clip = lh::AudioSystem::current().clips().get(j.get<std::string>());
  }
}
