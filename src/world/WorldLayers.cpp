/*
 * Registers the kTable entries with the engine in table order, copying each name into a
 * std::string.
 */
#include "world/WorldLayers.h"

#include "platform/core/Layers.h"

#include <string>

namespace lh::world {

namespace layers {

void define() {
  for (const Entry& entry : kTable) lh::layers::define(entry.layer, std::string(entry.name));
}

}  // namespace layers

}  // namespace lh::world
