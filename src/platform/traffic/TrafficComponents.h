#pragma once
// Registers the traffic's components (TrafficSystem, TrafficSpawner, TrafficCar, TrafficDriver,
// TrafficNavigation, TrafficAutopilot) with the fields a scene or a model sets on them.
namespace lh {

class ComponentRegistry;

void registerTrafficComponents(ComponentRegistry& registry);

}  // namespace lh
