/*
 * Turns a linked program's binary into a self-checking file image and back. Encoding writes magic,
 * layout version, key, format and payload, each variable part preceded by its length, then a hash
 * of all that. Decoding walks the same order through a bounds-checked reader and gives nothing at
 * the first mismatch, so the two functions must change together, along with the layout version.
 */
#include "platform/render/ProgramBinaryFile.h"

#include <algorithm>
#include <cstring>

namespace lh {

namespace {

// "LHPB", then the layout's version: a file of an older layout is refused, not misread.
constexpr std::uint8_t kMagic[4] = {'L', 'H', 'P', 'B'};
constexpr std::uint32_t kLayoutVersion = 1;
// Larger than any program binary a driver makes; a length beyond it is damage.
constexpr std::uint32_t kLargestPart = 64u << 20;

// Lowest byte first whatever the machine's byte order: 258 is written as 2, 1, 0, 0.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Reads little-endian fields off the front of a file, failing for good once anything is short.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool u32(std::uint32_t& v) {
    std::uint64_t wide = 0;
    if (!take(4, wide)) return false;
    v = std::uint32_t(wide);
    return true;
  }
  bool u64(std::uint64_t& v) { return take(8, v); }
  bool span(std::size_t length, std::span<const std::uint8_t>& out) {
    // Compares with the bytes left instead of adding to at_, since a huge length could overflow
    // the sum. at_ never passes the end, so the subtraction cannot wrap.
    if (length > bytes_.size() - at_) return false;
    out = bytes_.subspan(at_, length);
    at_ += length;
    return true;
  }
  std::size_t position() const { return at_; }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  bool take(std::size_t n, std::uint64_t& v) {
    if (n > bytes_.size() - at_) return false;
    v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(bytes_[at_ + i]) << (8 * i);
    at_ += n;
    return true;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t hash) {
  for (std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::uint64_t fnv1a(std::string_view text) {
  return fnv1a({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::vector<std::uint8_t> encodeProgramBinary(std::string_view key, const ProgramBinary& binary) {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  putU32(out, kLayoutVersion);
  putU32(out, std::uint32_t(key.size()));
  out.insert(out.end(), key.begin(), key.end());
  putU32(out, binary.format);
  putU32(out, std::uint32_t(binary.bytes.size()));
  out.insert(out.end(), binary.bytes.begin(), binary.bytes.end());
  // The hash is computed before its own eight bytes are appended, so it covers exactly what
  // precedes it. A 10-byte key and 100-byte payload give 130 hashed bytes and a 138-byte file.
  putU64(out, fnv1a(out));
  return out;
}

std::optional<ProgramBinary> decodeProgramBinary(std::span<const std::uint8_t> file,
                                                 std::string_view key) {
  Reader reader(file);
  std::span<const std::uint8_t> magic, storedKey, payload;
  std::uint32_t version = 0, keyLength = 0, length = 0;
  ProgramBinary binary;
  if (!reader.span(4, magic) || std::memcmp(magic.data(), kMagic, 4) != 0) return std::nullopt;
  if (!reader.u32(version) || version != kLayoutVersion) return std::nullopt;
  // The lengths must match before std::equal runs, because it takes no end for the second range
  // and would read past a shorter key.
  if (!reader.u32(keyLength) || keyLength != key.size() || !reader.span(keyLength, storedKey) ||
      !std::equal(storedKey.begin(), storedKey.end(), key.begin()))
    return std::nullopt;
  if (!reader.u32(binary.format) || !reader.u32(length) || length == 0 || length > kLargestPart ||
      !reader.span(length, payload))
    return std::nullopt;
  // Must come before the checksum is read: here the position is the end of the payload, the same
  // range the encoder hashed.
  const std::uint64_t expected = fnv1a(file.first(reader.position()));
  std::uint64_t checksum = 0;
  if (!reader.u64(checksum) || checksum != expected || !reader.atEnd()) return std::nullopt;
  binary.bytes.assign(payload.begin(), payload.end());
  return binary;
}

}  // namespace lh
