#include "world/WorldLayers.h"

#include "platform/core/Layers.h"

#include <string>

namespace world_layers {

void define() {
  for (const Entry& entry : kTable) lh::layers::define(entry.layer, std::string(entry.name));
}

}  // namespace world_layers
