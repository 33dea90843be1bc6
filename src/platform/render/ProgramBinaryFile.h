#pragma once
// The file a linked GL program is kept in between runs: the driver's binary, the key it was made
// for (the driver and the program's sources) and a checksum over all of it. Reading takes the file
// as it is found on disk: anything short, long, changed or made for another key is refused.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct ProgramBinary {
  std::uint32_t format = 0;  // the driver's binary format enum
  std::vector<std::uint8_t> bytes;
};

// 64-bit FNV-1a: names the files and checks their contents (not a guard against tampering; a
// changed binary is no worse than a changed game file).
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes,
                    std::uint64_t hash = 0xcbf29ce484222325ull);
std::uint64_t fnv1a(std::string_view text);

std::vector<std::uint8_t> encodeProgramBinary(std::string_view key, const ProgramBinary& binary);
// The binary kept for `key`; nothing when the file is not a whole, unchanged one made for it.
std::optional<ProgramBinary> decodeProgramBinary(std::span<const std::uint8_t> file,
                                                 std::string_view key);

}  // namespace lh
