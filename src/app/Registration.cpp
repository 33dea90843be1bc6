/*
 * Fills the one ComponentRegistry by calling the register function of one module after another,
 * the engine's modules first and then the game's, so that scenes built from content afterwards
 * find their component types.
 */
#include "app/Registration.h"

#include "ads/AdsComponents.h"
#include "drive/DriveComponents.h"
#include "garage/GarageComponents.h"
#include "jobs/JobsComponents.h"
#include "menus/MenusComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviours.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/PerformanceRater.h"
#include "platform/sky/SkyCycle.h"
#include "platform/traffic/TrafficComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/vehicle/VehicleComponents.h"
#include "truck/cameras/CamerasComponents.h"
#include "truck/controls/ControlsComponents.h"
#include "truck/damage/DamageComponents.h"
#include "truck/stations/StationsComponents.h"
#include "weather/WeatherComponents.h"
#include "world/WorldBuilder.h"

namespace lh::app {

// runSession calls this before it opens the platform and before a scene is built or dumped; a type
// registered later would be missing from that first scene.
void registerAllComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  registerRenderComponents(registry);
  registerAudioComponents(registry);
  registerPhysicsComponents(registry);
  registerSkyComponents(registry);
  // Calls without an argument are handed no registry here; which form a module uses is set by its
  // own header.
  registerUiComponents();
  registerVehicleComponents();
  registerTrafficComponents(registry);
  registerBehaviourComponents(registry);
  registerServicesComponents(registry);
  // The game's own modules start here, each called through its namespace.
  world::registerWorldComponents(registry);
  drive::registerDriveComponents(registry);
  truck::registerTruckControlsComponents();
  truck::registerTruckCamerasComponents();
  truck::registerTruckDamageComponents();
  truck::registerStationComponents();
  menus::registerMenusComponents();
  garage::registerGarageComponents();
  jobs::registerJobsComponents();
  weather::registerWeatherComponents(registry);
  ads::registerAdsComponents(registry);
}

}  // namespace lh::app
