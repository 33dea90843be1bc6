#pragma once

namespace lh::garage {

// Registers the garage's components with the engine's component registry.
void registerGarageComponents();

}  // namespace lh::garage
