#pragma once
// A mono sound held in memory as 16-bit PCM at a fixed rate (what a device plays, at half the
// memory of float samples). Clips are immutable once made and shared between every voice that
// plays them, so one clip costs one buffer however often it sounds.
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lh {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Converts float samples to 16-bit PCM; values outside [-1, 1] saturate instead of wrapping.
  // The sample rate must be positive.
  static ClipRef fromFloat(std::string name, int sampleRate, std::span<const float> samples);
  // Takes 16-bit PCM as it is.
  static ClipRef fromInt16(std::string name, int sampleRate, std::vector<std::int16_t> samples);
  // A clip whose samples are still being made elsewhere: reading them waits until they are (and
  // rethrows what making them threw).
  static ClipRef deferred(std::string name, int sampleRate,
                          std::shared_future<std::vector<std::int16_t>> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return data().size(); }
  float lengthSeconds() const { return float(frames()) / float(sampleRate_); }
  // The PCM as devices take it.
  std::span<const std::int16_t> pcm() const { return data(); }
  // The samples in [-1, 1) (-32768 maps to -1), converted on each call: for analysis and files.
  std::vector<float> samples() const;
  // False while a deferred clip's samples are still being made.
  bool ready() const;

 private:
  AudioClip(std::string name, int sampleRate, std::vector<std::int16_t> samples);
  const std::vector<std::int16_t>& data() const {
    return pending_.valid() ? pending_.get() : samples_;
  }
  std::string name_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
  std::shared_future<std::vector<std::int16_t>> pending_;  // valid only for a deferred clip
};

// 16-bit PCM of float samples; values outside [-1, 1] saturate, and what is not finite is silence.
std::vector<std::int16_t> toInt16(std::span<const float> samples);

}  // namespace lh
