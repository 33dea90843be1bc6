/*
 * Keeps one table of layer names for the whole process, which define changes and the other
 * functions read by index or by linear search.
 */
#include "platform/core/Layers.h"

#include <array>

namespace lh::layers {
namespace {

std::array<std::string, count>& names() {
  static std::array<std::string, count> table = {"Default", "TransparentFX", "Ignore Raycast",
                                                 "",        "Water",         "UI"};
  return table;
}

}  // namespace

const std::string& name(int layer) {
  static const std::string none;
  return layer >= 0 && layer < count ? names()[std::size_t(layer)] : none;
}

int index(std::string_view layerName) {
  for (int i = 0; i < count; ++i) {
    // An empty name must not match, or it would find the first unnamed layer.
    if (!layerName.empty() && names()[std::size_t(i)] == layerName) return i;
  }
  return -1;
}

void define(int layer, std::string layerName) {
  if (layer >= 0 && layer < count) names()[std::size_t(layer)] = std::move(layerName);
}

unsigned maskOf(std::initializer_list<std::string_view> layerNames) {
  unsigned mask = 0;
  for (std::string_view layerName : layerNames) {
    // "Water" (4) and "UI" (5) give 16 | 32 = 48; repeated names change nothing.
    if (const int i = index(layerName); i >= 0) mask |= 1u << unsigned(i);
  }
  return mask;
}

}  // namespace lh::layers
