/*
 * Ties the names used in content to the traffic's component classes and to those of their members
 * that content may set. The strings are a contract with the entries that TrafficCarModels.cpp
 * writes, so renaming one means changing both sides.
 */
#include "platform/traffic/TrafficComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/traffic/TrafficAutopilot.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficDriver.h"
#include "platform/traffic/TrafficNavigation.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/traffic/TrafficSystem.h"

namespace lh {

void registerTrafficComponents(ComponentRegistry& registry) {
  registry.add<TrafficSystem>("TrafficSystem")
      .field("seed", &TrafficSystem::seed)
      .field("lightsAtNight", &TrafficSystem::lightsAtNight);
  using S = TrafficSpawner;
  registry.add<S>("TrafficSpawner")
      .field("carCount", &S::carCount)
      .field("radius", &S::radius)
      .field("despawnRadius", &S::despawnRadius)
      .field("minimumDistance", &S::minimumDistance)
      .field("hiddenBeyond", &S::hiddenBeyond)
      .field("spacing", &S::spacing);
  using C = TrafficCar;
  // The keys carComponents() writes for a model, the lorry's hitch and trailer measures among
  // them, have to be spelt as they are here.
  registry.add<C>("TrafficCar")
      .field("isTruck", &C::isTruck)
      .field("length", &C::length)
      .field("width", &C::width)
      .field("frontAxle", &C::frontAxle)
      .field("rearAxle", &C::rearAxle)
      .field("hitch", &C::hitch)
      .field("trailerAxle", &C::trailerAxle)
      .field("trailerLength", &C::trailerLength)
      .field("playerTag", &C::playerTag);
  // Only temperament and limits are exposed; speed, acceleration and waiting are the driver's
  // running state.
  registry.add<TrafficDriver>("TrafficDriver")
      .field("desiredSpeedFactor", &TrafficDriver::desiredSpeedFactor)
      .field("maxSpeed", &TrafficDriver::maxSpeed);
  // Has no fields to set, but the models still list it by name.
  registry.add<TrafficNavigation>("TrafficNavigation");
  registry.add<TrafficAutopilot>("TrafficAutopilot")
      .field("secondsLeft", &TrafficAutopilot::secondsLeft);
}

}  // namespace lh
