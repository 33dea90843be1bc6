#pragma once
// Makes the driving scene's components known to loading and copying.
namespace lh {
class ComponentRegistry;
}

void registerDriveComponents(lh::ComponentRegistry& registry);
