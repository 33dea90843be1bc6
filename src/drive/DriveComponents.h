#pragma once
// Makes the driving scene's components known to loading and copying.
namespace lh {
class ComponentRegistry;
}

namespace lh::drive {

void registerDriveComponents(lh::ComponentRegistry& registry);

}  // namespace lh::drive
