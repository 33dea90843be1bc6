#pragma once
// Makes the weather's components known to content loading and copying.
namespace lh {
class ComponentRegistry;
}

namespace lh::weather {

// WeatherKora, WiperAnim and Ligtning, plus the rain effect they drive.
void registerWeatherComponents(lh::ComponentRegistry& registry);

}  // namespace lh::weather
