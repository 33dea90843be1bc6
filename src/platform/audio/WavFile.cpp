/*
 * Writes clips as a fixed 44-byte header followed by little-endian samples, and reads files back
 * by walking their chunks until sound data turns up. The put and get helpers shift single bytes,
 * so the result doesn't depend on the machine's byte order. Reading needs the format chunk before
 * the data chunk, because the format values gathered on the way decide how the samples are split.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>
#include <vector>

#include "platform/core/Log.h"

namespace lh {
namespace {

void put32(std::ofstream& out, std::uint32_t v) {
  const unsigned char bytes[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                  std::uint8_t(v >> 24)};
  out.write(reinterpret_cast<const char*>(bytes), 4);
}

void put16(std::ofstream& out, std::uint16_t v) {
  const unsigned char bytes[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
  out.write(reinterpret_cast<const char*>(bytes), 2);
}

std::uint32_t get32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

std::uint16_t get16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

ClipRef fail(const std::string& path, const std::string& why) {
  log::warning("Audio: cannot read \"" + path + "\": " + why);
  return nullptr;
}

}  // namespace

bool writeWav(const std::string& path, const AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    log::warning("Audio: cannot write \"" + path + "\"");
    return false;
  }
  std::span<const std::int16_t> pcm = clip.pcm();
  auto dataBytes = std::uint32_t(pcm.size() * 2);
  auto rate = std::uint32_t(clip.sampleRate());
  out.write("RIFF", 4);
  // This size counts what follows its own field: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data header, then the samples. 100 samples give 200 + 36 = 236.
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  for (std::int16_t s : pcm) put16(out, std::uint16_t(s));
  return bool(out);
}

ClipRef readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(path, "no such file");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail(path, "not a WAV file");
  }
  std::uint16_t channels = 0, bits = 0;
  std::uint32_t rate = 0;
  // The loop condition keeps the 8-byte chunk header inside the buffer; the body may still be cut
  // short, which `available` measures.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::uint32_t size = get32(&bytes[at + 4]);
    const unsigned char* body = &bytes[at + 8];
    std::size_t available = bytes.size() - (at + 8);
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && size >= 16 && available >= 16) {
      if (get16(body) != 1) return fail(path, "not integer PCM");
      channels = get16(body + 2), rate = get32(body + 4), bits = get16(body + 14);
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      // Zero channels also means no format chunk came first; stopping here keeps the division
      // below from dividing by zero.
      if (channels == 0 || bits != 16 || rate == 0) return fail(path, "expected 16-bit PCM");
      // A truncated file yields the whole frames it still holds: 10 stereo bytes at 4 per frame
      // give 2.
      std::size_t frames = std::min<std::size_t>(size, available) / (2u * channels);
      std::vector<std::int16_t> pcm(frames);
      for (std::size_t f = 0; f < frames; ++f)
        pcm[f] = std::int16_t(get16(body + f * 2 * channels));
      return AudioClip::fromInt16(path, int(rate), std::move(pcm));
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  return fail(path, "no sound data");
}

}  // namespace lh
