#pragma once
namespace lh {
class ComponentRegistry;
}  // namespace lh

namespace lh::ads {

// Registers the rewarded-video components with their fields.
void registerAdsComponents(lh::ComponentRegistry& registry);

}  // namespace lh::ads
