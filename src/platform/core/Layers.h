#pragma once
// Named layers 0..31. The engine names the first few; the game names its own at start-up.
#include <initializer_list>
#include <string>
#include <string_view>

#include <cstdint>

namespace lh {
// A mask with every layer's bit set (cameras and queries that see everything).
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
}  // namespace lh

namespace lh::layers {

constexpr int count = 32;
constexpr int Default = 0;

// Name of a layer ("" when unnamed).
const std::string& name(int layer);
// Index of a named layer, or -1.
int index(std::string_view layerName);
void define(int layer, std::string layerName);
// Mask with the bits of the named layers set; unknown names are ignored.
unsigned maskOf(std::initializer_list<std::string_view> layerNames);

}  // namespace lh::layers
