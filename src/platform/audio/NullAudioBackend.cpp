// The backend used without a sound device: it keeps each voice's state and moves its play head
// with the frames, so the game (and its tests) see the same playing, looping and ending as with
// a device.
#include <cmath>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace lh {
namespace {

struct NullVoice {
  bool open = false;
  ClipRef clip;
  VoiceParams params;
  bool playing = false;
  double seconds = 0.0;  // double: a looping song may run for hours
};

// Each slot is a plain record, and nothing sounds: isPlaying() and playbackSeconds() report only
// what play(), stop() and advance() last wrote there. The slot indexes the vector unchecked, so it
// must lie in 0 to maxVoices() - 1.
class NullAudioBackend final : public AudioBackend {
 public:
  explicit NullAudioBackend(int maxVoices) : voices_(std::size_t(maxVoices)) {}

  std::string_view name() const override { return "null"; }
  int maxVoices() const override { return int(voices_.size()); }

  bool openVoice(int slot) override {
    voices_[std::size_t(slot)] = NullVoice{};
    voices_[std::size_t(slot)].open = true;
    return true;
  }
  void closeVoice(int slot) override { voices_[std::size_t(slot)] = NullVoice{}; }
  void setClip(int slot, const ClipRef& clip) override {
    auto& voice = voices_[std::size_t(slot)];
    voice.clip = clip;
    voice.playing = false;
    voice.seconds = 0.0;
  }
  // Leaves the play head alone, so a new pitch or loop flag counts from the next advance().
  void apply(int slot, const VoiceParams& params) override {
    voices_[std::size_t(slot)].params = params;
  }
  void play(int slot) override {
    auto& voice = voices_[std::size_t(slot)];
    voice.seconds = 0.0;
    // A missing or empty clip never starts. advanceVoice() relies on this: it dereferences the
    // clip and takes a remainder by its length.
    voice.playing = voice.clip != nullptr && voice.clip->frames() > 0;
  }
  void stop(int slot) override {
    auto& voice = voices_[std::size_t(slot)];
    voice.playing = false;
    voice.seconds = 0.0;
  }
  bool isPlaying(int slot) const override { return voices_[std::size_t(slot)].playing; }
  float playbackSeconds(int slot) const override {
    return float(voices_[std::size_t(slot)].seconds);
  }
  VoiceParams applied(int slot) const override { return voices_[std::size_t(slot)].params; }

  void setListener(const ListenerParams& listener) override { listener_ = listener; }
  ListenerParams listener() const override { return listener_; }
  void setPaused(bool paused) override { paused_ = paused; }

  void advance(float seconds) override {
    // Pausing freezes the play heads but leaves `playing` set, so a paused voice still reports
    // that it plays.
    if (paused_ || seconds <= 0.0f) return;
    for (auto& voice : voices_) {
      if (voice.playing) advanceVoice(voice, seconds);
    }
  }

 private:
  // Pitch scales the clip time used up: 0.1 s at pitch 1.5 moves the head 0.15 s. In a 2 s clip a
  // head at 1.9 s reaches 2.05 s, so a loop goes on at 0.05 s while a one-shot stops and rewinds
  // to 0.
  static void advanceVoice(NullVoice& voice, float seconds) {
    double length = voice.clip->lengthSeconds();
    voice.seconds += double(seconds) * double(voice.params.pitch);
    if (voice.seconds < length) return;
    if (voice.params.loop) {
      // The remainder also copes with a step longer than several rounds of the loop.
      voice.seconds = std::fmod(voice.seconds, length);
    } else {
      voice.playing = false;
      voice.seconds = 0.0;
    }
  }

  std::vector<NullVoice> voices_;
  ListenerParams listener_;
  bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend(int maxVoices) {
  return std::make_unique<NullAudioBackend>(maxVoices);
}

}  // namespace lh
