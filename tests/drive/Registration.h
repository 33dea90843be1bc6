#pragma once
// Every component type a driving-scene fixture may name, registered once per test.
#include "drive/DriveComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviours.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/UiComponents.h"
#include "platform/vehicle/VehicleComponents.h"

inline void registerDrivingSceneComponents() {
  auto& registry = lh::ComponentRegistry::instance();
  lh::registerRenderComponents(registry);
  lh::registerPhysicsComponents(registry);
  lh::registerAudioComponents(registry);
  lh::registerSkyComponents(registry);
  lh::registerBehaviourComponents(registry);
  lh::registerUiComponents();
  lh::registerVehicleComponents();
  registerDriveComponents(registry);
}
