// The device backend on OpenAL Soft. OpenAL's frame is right-handed with -z forward; the game's
// is left-handed with +z forward, so every position and direction crosses with z negated (a
// mirror, which keeps left on the left).
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace lh {
namespace {

constexpr const char* kSilentDeviceName = "No Output";  // OpenAL Soft's null output

glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// One slot's source. Source 0 marks a closed slot. `heldByPause` is set only by setPaused(), which
// tells the voices it halted itself from those that were already silent.
struct AlVoice {
  ALuint source = 0;
  ClipRef clip;
  VoiceParams params;
  bool heldByPause = false;
};

struct AlBuffer {
  ClipRef clip;  // keeps the address the map is keyed by unique
  ALuint buffer = 0;
};

// Owns the device, the context, the sources and the buffers. The AL calls act on the current
// context, so makeOpenAlBackend() must make it current before constructing this. Voices playing
// the same clip share one buffer through `buffers_`.
class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, int maxVoices)
      : device_(device), context_(context), voices_(std::size_t(maxVoices)) {
    // With rolloff 1 the gain is minDistance / distance, the distance being clamped to
    // minDistance..maxDistance. With a minDistance of 5, a source 10 away plays at half gain, one
    // at 3 plays at full gain, and beyond maxDistance it gets no quieter.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Nothing in the game reports velocities, so a Doppler shift could only be wrong.
    alDopplerFactor(0.0f);
  }

  // The order matters: OpenAL refuses to delete a buffer still attached to a source, so the voices
  // close first. The context must not be current when it is destroyed, and it must be gone before
  // its device closes.
  ~OpenAlBackend() override {
    for (int slot = 0; slot < int(voices_.size()); ++slot) closeVoice(slot);
    for (auto& [key, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string_view name() const override { return "OpenAL"; }
  int maxVoices() const override { return int(voices_.size()); }

  bool openVoice(int slot) override {
    auto& voice = voices_[std::size_t(slot)];
    if (voice.source != 0) return true;
    // Clears any error left by an earlier call, which would otherwise be taken for a failure of
    // alGenSources.
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) {
      // Back to the closed mark, so that closeVoice() and setPaused() skip this slot and a later
      // openVoice() tries again.
      voice.source = 0;
      return false;
    }
    return true;
  }

  void closeVoice(int slot) override {
    auto& voice = voices_[std::size_t(slot)];
    if (voice.source == 0) return;
    alSourceStop(voice.source);
    // Detaches the buffer so that advance() or the destructor can delete it.
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
    voice = AlVoice{};
  }

  void setClip(int slot, const ClipRef& clip) override {
    auto& voice = voices_[std::size_t(slot)];
    // OpenAL rejects a buffer change on a playing or paused source, so it has to stop first.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, clip ? ALint(bufferFor(clip)) : 0);
    voice.clip = clip;
  }

  void apply(int slot, const VoiceParams& params) override {
    auto& voice = voices_[std::size_t(slot)];
    ALuint s = voice.source;
    voice.params = params;
    alSourcef(s, AL_GAIN, params.gain);
    alSourcef(s, AL_PITCH, params.pitch);
    alSourcei(s, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    // A voice that isn't spatial is placed relative to the listener at distance zero, with rolloff
    // 0 below, so it follows the listener and distance never changes its gain.
    alSourcei(s, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
    glm::vec3 p = params.spatial ? toAl(params.position) : glm::vec3(0.0f);
    alSource3f(s, AL_POSITION, p.x, p.y, p.z);
    alSourcef(s, AL_REFERENCE_DISTANCE, params.minDistance);
    alSourcef(s, AL_MAX_DISTANCE, params.maxDistance);
    alSourcef(s, AL_ROLLOFF_FACTOR, params.spatial ? 1.0f : 0.0f);
  }

  void play(int slot) override {
    auto& voice = voices_[std::size_t(slot)];
    voice.heldByPause = false;
    if (!voice.clip || voice.clip->frames() == 0) return;
    // alSourcePlay on a paused source would resume where it stopped; rewinding first makes play()
    // start from the beginning.
    alSourceRewind(voice.source);
    alSourcePlay(voice.source);
  }

  void stop(int slot) override {
    auto& voice = voices_[std::size_t(slot)];
    voice.heldByPause = false;
    alSourceStop(voice.source);
  }

  bool isPlaying(int slot) const override {
    const auto& voice = voices_[std::size_t(slot)];
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    // A voice held by setPaused() still counts as playing, so a pause doesn't look like the end of
    // a clip. If the query fails, `state` keeps AL_STOPPED and the answer is false.
    return state == AL_PLAYING || (state == AL_PAUSED && voice.heldByPause);
  }

  float playbackSeconds(int slot) const override {
    ALfloat seconds = 0.0f;
    alGetSourcef(voices_[std::size_t(slot)].source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }

  // Reads the values back from OpenAL rather than returning `voice.params`, so it shows what the
  // source really uses. For a voice that isn't spatial the position comes back as zero, whatever
  // apply() was given.
  VoiceParams applied(int slot) const override {
    const auto& voice = voices_[std::size_t(slot)];
    ALuint s = voice.source;
    VoiceParams out;
    ALint looping = 0, relative = 0;
    alGetSourcef(s, AL_GAIN, &out.gain);
    alGetSourcef(s, AL_PITCH, &out.pitch);
    alGetSourcei(s, AL_LOOPING, &looping);
    alGetSourcei(s, AL_SOURCE_RELATIVE, &relative);
    alGetSourcef(s, AL_REFERENCE_DISTANCE, &out.minDistance);
    alGetSourcef(s, AL_MAX_DISTANCE, &out.maxDistance);
    ALfloat x = 0, y = 0, z = 0;
    alGetSource3f(s, AL_POSITION, &x, &y, &z);
    out.loop = looping == AL_TRUE;
    out.spatial = relative == AL_FALSE;
    out.position = toAl({x, y, z});  // the mirror is its own inverse
    return out;
  }

  void setListener(const ListenerParams& listener) override {
    glm::vec3 p = toAl(listener.position), f = toAl(listener.forward), u = toAl(listener.up);
    // AL_ORIENTATION takes six floats in this order: the forward vector, then the up vector.
    ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, listener.gain);
  }

  ListenerParams listener() const override {
    ListenerParams out;
    ALfloat p[3] = {}, o[6] = {};
    alGetListenerfv(AL_POSITION, p);
    alGetListenerfv(AL_ORIENTATION, o);
    alGetListenerf(AL_GAIN, &out.gain);
    out.position = toAl({p[0], p[1], p[2]});
    out.forward = toAl({o[0], o[1], o[2]});
    out.up = toAl({o[3], o[4], o[5]});
    return out;
  }

  void setPaused(bool paused) override {
    for (auto& voice : voices_) {
      if (voice.source == 0) continue;
      ALint state = AL_STOPPED;
      alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
      // Only sources playing at this moment are paused and marked, and resuming restarts only
      // marked ones. Voices that had stopped or never started stay silent, and a second pause
      // finds nothing left to mark.
      if (paused && state == AL_PLAYING) {
        alSourcePause(voice.source);
        voice.heldByPause = true;
      } else if (!paused && voice.heldByPause) {
        alSourcePlay(voice.source);
        voice.heldByPause = false;
      }
    }
  }

  // Frees the buffers of clips that only this backend still holds and no voice binds.
  void advance(float) override {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      // A count of 1 means the map's own reference is the last one. A voice bound to the clip
      // holds another, so its buffer stays until the voice changes clip or closes.
      if (it->second.clip.use_count() == 1 && !isBound(it->second.clip.get())) {
        alDeleteBuffers(1, &it->second.buffer);
        // erase() returns the next entry, since the erased iterator can't be advanced.
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  bool isBound(const AudioClip* clip) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [clip](const AlVoice& v) { return v.clip.get() == clip; });
  }

  // Uploads a clip the first time it is bound and returns the same buffer from then on. The lookup
  // is by address, not content, so two clips with equal samples get two buffers.
  ALuint bufferFor(const ClipRef& clip) {
    auto found = buffers_.find(clip.get());
    if (found != buffers_.end()) return found->second.buffer;
    std::span<const std::int16_t> pcm = clip->pcm();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 44100 mono samples make 88200. OpenAL copies the data during the call.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(std::int16_t)),
                 clip->sampleRate());
    buffers_.emplace(clip.get(), AlBuffer{clip, buffer});
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<AlVoice> voices_;
  std::map<const AudioClip*, AlBuffer> buffers_;
};

// Prefers the specifier of the enumerate-all extension and falls back to the basic one. The result
// is empty if neither gives a name.
std::string deviceName(ALCdevice* device) {
  const ALCchar* name = nullptr;
  if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")) {
    name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  }
  if (name == nullptr) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? std::string(name) : std::string();
}

// Becomes the number of voice slots: a device reporting 255 gives 128, and one reporting 4, or
// leaving `limit` at 0, gives 16.
int monoSourceLimit(ALCdevice* device) {
  ALCint limit = 0;
  alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &limit);
  // A ceiling keeps a phone's mixer light; a device granting fewer just fails openVoice().
  return std::clamp(int(limit), 16, 128);
}

}  // namespace

// Each failure path releases what was acquired so far, context before device, writes the reason if
// `failure` is given and returns null. On success the backend takes over both handles.
std::unique_ptr<AudioBackend> makeOpenAlBackend(bool acceptSilentDevice, std::string* failure) {
  auto fail = [failure](std::string reason) {
    if (failure) *failure = std::move(reason);
    return nullptr;
  };
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return fail("no sound device could be opened");
  std::string name = deviceName(device);
  if (!acceptSilentDevice && name == kSilentDeviceName) {
    alcCloseDevice(device);
    return fail("the only device is OpenAL's silent output");
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return fail("the sound device \"" + name + "\" refused a context");
  }
  log::info("Audio: OpenAL device \"" + name + "\"");
  return std::make_unique<OpenAlBackend>(device, context, monoSourceLimit(device));
}

}  // namespace lh
