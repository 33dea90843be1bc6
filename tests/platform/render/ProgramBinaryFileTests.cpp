// The file a linked program is kept in: what was written reads back for its own key only, and no
// file found on disk, however broken, reads as a binary.
#include "platform/render/ProgramBinaryFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lh {
namespace {

const std::string kKey = "Mesa\nllvmpipe\n4.5 Mesa 22.3.6\n0123456789abcdef";

ProgramBinary sample() {
  ProgramBinary binary;
  binary.format = 0x8741;
  for (int i = 0; i < 300; ++i) binary.bytes.push_back(std::uint8_t(i * 7 + 3));
  return binary;
}

TEST(ProgramBinaryFile, AWrittenFileReadsBackForItsKey) {
  const std::vector<std::uint8_t> file = encodeProgramBinary(kKey, sample());
  const std::optional<ProgramBinary> read = decodeProgramBinary(file, kKey);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->format, sample().format);
  EXPECT_EQ(read->bytes, sample().bytes);
}

TEST(ProgramBinaryFile, BrokenOrForeignFilesAreRefused) {
  const std::vector<std::uint8_t> good = encodeProgramBinary(kKey, sample());
  const std::size_t keyEnd = 12 + kKey.size();  // magic, layout, key length, key
  using Edit = std::function<void(std::vector<std::uint8_t>&)>;
  struct Case {
    const char* what;
    Edit edit;
  };
  const Case cases[] = {
      {"empty", [](auto& f) { f.clear(); }},
      {"only the magic", [](auto& f) { f.resize(4); }},
      {"another magic", [](auto& f) { f[0] = 'X'; }},
      {"another layout", [](auto& f) { f[4] += 1; }},
      {"a key length past the end", [](auto& f) { f[8] = f[9] = f[10] = f[11] = 0xff; }},
      {"another driver's key", [](auto& f) { f[12] ^= 0x20; }},
      {"a payload length past the end", [&](auto& f) { f[keyEnd + 6] = 1; }},
      {"a payload length beyond any binary", [&](auto& f) { f[keyEnd + 7] = 0x7f; }},
      {"a zero payload length", [&](auto& f) { f[keyEnd + 4] = f[keyEnd + 5] = 0; }},
      {"a changed payload byte", [&](auto& f) { f[keyEnd + 8 + 100] ^= 1; }},
      {"a changed format", [&](auto& f) { f[keyEnd] ^= 1; }},
      {"a changed checksum", [](auto& f) { f.back() ^= 0x80; }},
      {"cut in the payload", [&](auto& f) { f.resize(keyEnd + 8 + 150); }},
      {"cut in the checksum", [](auto& f) { f.pop_back(); }},
      {"bytes after the end", [](auto& f) { f.push_back(0); }},
      {"all zeros", [](auto& f) { std::fill(f.begin(), f.end(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> file = good;
    c.edit(file);
    EXPECT_FALSE(decodeProgramBinary(file, kKey));
  }
  // Another key reads nothing from a good file, and every shorter file is refused.
  EXPECT_FALSE(decodeProgramBinary(good, kKey + "0"));
  EXPECT_FALSE(decodeProgramBinary(good, ""));
  for (std::size_t length = 0; length < good.size(); ++length)
    ASSERT_FALSE(decodeProgramBinary({good.data(), length}, kKey)) << "cut to " << length;
}

}  // namespace
}  // namespace lh
