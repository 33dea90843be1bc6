/*
 * Hands out voices over a fixed set of backend slots and keeps their settings, so the backend
 * receives values already clamped and combined. A VoiceId pairs a slot with a generation; find()
 * checks both, and calls with an outdated id do nothing or return defaults. Changes to single
 * settings read the stored set, alter it and send it whole through setSettings. update() has to
 * run every frame: it advances the backend and takes back the voices of finished one-shots.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace lh {
namespace {

// Only the exact value "null" counts; a longer driver list that contains it does not.
bool environmentAsksForNoDevice() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  return drivers != nullptr && std::string_view(drivers) == "null";
}

// An explicit OpenAl choice skips the environment test and accepts a silent device; the automatic
// choice does neither. When no device opens, even the explicit choice falls back to the null
// backend, with the reason logged.
std::unique_ptr<AudioBackend> chooseBackend(const AudioEngineOptions& options) {
  if (options.backend == AudioBackendChoice::Null) return makeNullAudioBackend();
  bool forceOpenAl = options.backend == AudioBackendChoice::OpenAl;
  std::string failure;
  if (!forceOpenAl && options.honourEnvironment && environmentAsksForNoDevice()) {
    failure = "ALSOFT_DRIVERS=null asks for no device";
  } else if (auto openAl = makeOpenAlBackend(forceOpenAl, &failure)) {
    return openAl;
  }
  log::info("Audio: " + failure + "; sound runs silently on the null backend");
  return makeNullAudioBackend();
}

// The far distance is limited last, against the near one already corrected: near 5 and far 2
// become 5 and 5, near 0 and far 0 become 0.01 and 0.01.
VoiceSettings clamped(VoiceSettings s) {
  s.volume = std::clamp(s.volume, 0.0f, 1.0f);
  s.pitch = std::clamp(s.pitch, 0.0f, 8.0f);
  s.minDistance = std::max(s.minDistance, 0.01f);
  s.maxDistance = std::max(s.maxDistance, s.minDistance);
  return s;
}

VoiceParams toParams(const VoiceSettings& s) {
  VoiceParams p;
  // Mute silences only the value sent to the backend; the stored volume stays, so unmuting brings
  // it back.
  p.gain = s.mute ? 0.0f : s.volume;
  p.pitch = s.pitch;
  p.loop = s.loop;
  p.spatial = s.spatial;
  p.position = s.position;
  p.minDistance = s.minDistance;
  p.maxDistance = s.maxDistance;
  return p;
}

}  // namespace

AudioEngine::AudioEngine(AudioEngineOptions options) : AudioEngine(chooseBackend(options)) {}

// The backend must not be null, and it has to be initialised before voices_, whose size comes from
// it. That size stays fixed, so Voice pointers remain valid between calls.
AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), voices_(std::size_t(backend_->maxVoices())) {
  backend_->setListener(listener_);
}

AudioEngine::~AudioEngine() {
  for (std::size_t slot = 0; slot < voices_.size(); ++slot) {
    if (voices_[slot].inUse) backend_->closeVoice(int(slot));
  }
}

// If slot 3 is released at generation 1 and given out again at 2, the old id finds a voice in use
// but a different generation, and gets null.
AudioEngine::Voice* AudioEngine::find(VoiceId voice) {
  if (!voice.valid() || voice.slot >= voices_.size()) return nullptr;
  Voice& v = voices_[voice.slot];
  return v.inUse && v.generation == voice.generation ? &v : nullptr;
}

const AudioEngine::Voice* AudioEngine::find(VoiceId voice) const {
  return const_cast<AudioEngine*>(this)->find(voice);
}

bool AudioEngine::exists(VoiceId voice) const { return find(voice) != nullptr; }

// Takes the lowest free slot. A refusal from openVoice ends the search, since it means the backend
// has no voices left, and the result is then a default id.
VoiceId AudioEngine::allocate() {
  for (std::size_t slot = 0; slot < voices_.size(); ++slot) {
    Voice& v = voices_[slot];
    if (v.inUse) continue;
    if (!backend_->openVoice(int(slot))) break;
    // Wraps from the highest value to 1, so 0 is never given out as a generation.
    std::uint32_t generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
    v = Voice{};
    v.generation = generation;
    v.inUse = true;
    VoiceId id{std::uint32_t(slot), generation};
    // Sends the default settings at once, so the slot does not keep what its previous owner
    // applied.
    push(id, v);
    return id;
  }
  // Logged once per engine, as a full engine could otherwise warn on every sound.
  if (!warnedFull_) {
    log::warning("Audio: all " + std::to_string(voices_.size()) +
                 " voices are in use; further sounds are dropped");
    warnedFull_ = true;
  }
  return {};
}

VoiceId AudioEngine::createVoice() { return allocate(); }

void AudioEngine::destroyVoice(VoiceId voice) {
  Voice* v = find(voice);
  if (!v) return;
  backend_->closeVoice(int(voice.slot));
  std::uint32_t generation = v->generation;
  *v = Voice{};
  v->generation = generation;  // kept so the next owner of the slot gets a new one
}

void AudioEngine::push(VoiceId voice, const Voice& state) {
  backend_->apply(int(voice.slot), toParams(state.settings));
}

// The voice should be stopped first, because AudioBackend::setClip expects a stopped slot.
void AudioEngine::setClip(VoiceId voice, ClipRef clip) {
  Voice* v = find(voice);
  if (!v) return;
  v->clip = std::move(clip);
  backend_->setClip(int(voice.slot), v->clip);
}

ClipRef AudioEngine::clip(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->clip : nullptr;
}

void AudioEngine::setSettings(VoiceId voice, const VoiceSettings& settings) {
  Voice* v = find(voice);
  if (!v) return;
  v->settings = clamped(settings);
  push(voice, *v);
}

VoiceSettings AudioEngine::settings(VoiceId voice) const {
  const Voice* v = find(voice);
  return v ? v->settings : VoiceSettings{};
}

namespace {
// Shared path of the single-value setters. The existence test comes first because settings()
// answers an unknown voice with defaults; setSettings then clamps and sends the whole set.
template <typename Change>
void changeSettings(AudioEngine& engine, VoiceId voice, Change change) {
  if (!engine.exists(voice)) return;
  VoiceSettings s = engine.settings(voice);
  change(s);
  engine.setSettings(voice, s);
}
}  // namespace

void AudioEngine::setVolume(VoiceId voice, float volume) {
  changeSettings(*this, voice, [&](VoiceSettings& s) { s.volume = volume; });
}
void AudioEngine::setPitch(VoiceId voice, float pitch) {
  changeSettings(*this, voice, [&](VoiceSettings& s) { s.pitch = pitch; });
}
void AudioEngine::setLoop(VoiceId voice, bool loop) {
  changeSettings(*this, voice, [&](VoiceSettings& s) { s.loop = loop; });
}
void AudioEngine::setMute(VoiceId voice, bool mute) {
  changeSettings(*this, voice, [&](VoiceSettings& s) { s.mute = mute; });
}
void AudioEngine::setPosition(VoiceId voice, const glm::vec3& position) {
  // Placing a voice also makes it spatial; setSpatial(false) afterwards returns it to the
  // listener.
  changeSettings(*this, voice, [&](VoiceSettings& s) {
    s.position = position;
    s.spatial = true;
  });
}
void AudioEngine::setSpatial(VoiceId voice, bool spatial) {
  changeSettings(*this, voice, [&](VoiceSettings& s) { s.spatial = spatial; });
}

void AudioEngine::play(VoiceId voice) {
  if (find(voice)) backend_->play(int(voice.slot));
}

void AudioEngine::stop(VoiceId voice) {
  if (find(voice)) backend_->stop(int(voice.slot));
}

bool AudioEngine::isPlaying(VoiceId voice) const {
  return find(voice) && backend_->isPlaying(int(voice.slot));
}

float AudioEngine::playbackSeconds(VoiceId voice) const {
  return find(voice) ? backend_->playbackSeconds(int(voice.slot)) : 0.0f;
}

// Returns a default id for a missing or empty clip, or when no voice is free. Asking a deferred
// clip for its frames waits until its samples are made. Settings and clip go in before play, which
// starts whatever clip is bound. The caller may drop the id, since update() releases the voice.
VoiceId AudioEngine::playOneShot(ClipRef clip, const VoiceSettings& settings) {
  if (!clip || clip->frames() == 0) return {};
  VoiceId voice = allocate();
  Voice* v = find(voice);
  if (!v) return {};
  v->oneShot = true;
  VoiceSettings once = settings;
  once.loop = false;  // a looping one-shot would never give its voice back
  setSettings(voice, once);
  setClip(voice, std::move(clip));
  play(voice);
  return voice;
}

void AudioEngine::setListener(const glm::vec3& position, const glm::vec3& forward,
                              const glm::vec3& up) {
  listener_.position = position;
  listener_.forward = forward;
  listener_.up = up;
  // Position and gain travel in one struct, so moving the listener resends the current master
  // volume, and setMasterVolume resends the position.
  backend_->setListener(listener_);
}

void AudioEngine::setMasterVolume(float volume) {
  listener_.gain = std::clamp(volume, 0.0f, 1.0f);
  backend_->setListener(listener_);
}

void AudioEngine::setPaused(bool paused) {
  // The backend hears only real changes, not repeats of the same state.
  if (paused == paused_) return;
  paused_ = paused;
  backend_->setPaused(paused);
}

void AudioEngine::update(float unscaledSeconds) {
  backend_->advance(unscaledSeconds);
  // While paused no one-shot is collected, since a held voice could be taken for a finished one.
  if (paused_) return;
  for (std::size_t slot = 0; slot < voices_.size(); ++slot) {
    const Voice& v = voices_[slot];
    // A one-shot ended early by stop() is collected here too. destroyVoice resets the entry in
    // place without removing it, so the loop can carry on.
    if (v.inUse && v.oneShot && !backend_->isPlaying(int(slot))) {
      destroyVoice({std::uint32_t(slot), v.generation});
    }
  }
}

VoiceParams AudioEngine::appliedParams(VoiceId voice) const {
  return find(voice) ? backend_->applied(int(voice.slot)) : VoiceParams{};
}

int AudioEngine::voiceCount() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.inUse; }));
}

}  // namespace lh
