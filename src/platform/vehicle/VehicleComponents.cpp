/*
 * Binds component and field names to C++ members in the component registry, so that data can set
 * the members by name. The public function fetches the shared registry and passes it to one helper
 * per component type, which chains its field calls onto the registration that add returns. A field
 * is a direct member or a path of member pointers, so tuning values kept in nested design structs
 * show up as flat fields of the component. The strings are what data has to match: renaming a
 * member leaves existing data working, changing a string does not.
 */
#include "platform/vehicle/VehicleComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "platform/vehicle/VehicleWheel.h"

namespace lh {

namespace {

void registerController(ComponentRegistry& registry) {
  using V = VehicleController;
  using P = PowertrainDesign;
  // Some names differ from the member they reach: engineTorqueCurve sets powertrain.torqueCurve
  // and drivetrainEfficiency sets powertrain.efficiency. The design's revTime has no entry, so it
  // keeps its default of 0.35 s unless code changes it.
  registry.add<V>("VehicleController")
      .field("engineRunning", &V::engineRunning)
      .field("fuelInput", &V::fuelInput)
      .field("canControl", &V::canControl)
      .field("AIController", &V::AIController)
      .field("semiAutomaticGear", &V::semiAutomaticGear)
      .field("automaticGear", &V::automaticGear)
      .field("maxspeed", &V::maxspeed)
      .field("maxReverseSpeed", &V::maxReverseSpeed)
      .field("fuelConsumptionSpeed", &V::fuelConsumptionSpeed)
      .field("fuelConsumptionAtCostantSpeed", &V::fuelConsumptionAtCostantSpeed)
      .field("secondsToCover100Km", &V::secondsToCover100Km)
      .field("idleRPM", &V::powertrain, &P::idleRPM)
      .field("maxRPM", &V::powertrain, &P::maxRPM)
      .field("launchRPM", &V::powertrain, &P::launchRPM)
      .field("engineInertia", &V::powertrain, &P::engineInertia)
      .field("engineTorqueCurve", &V::powertrain, &P::torqueCurve)
      .field("engineBrakeTorque", &V::powertrain, &P::engineBrakeTorque)
      .field("torqueMultiplication", &V::powertrain, &P::torqueMultiplication)
      .field("drivetrainEfficiency", &V::powertrain, &P::efficiency)
      .field("gearRatios", &V::gearRatios)
      .field("reverseGearRatio", &V::reverseGearRatio)
      .field("finalDriveRatio", &V::finalDriveRatio)
      .field("gearShiftingDelay", &V::gearShiftingDelay)
      .field("upshiftRPM", &V::upshiftRPM)
      .field("downshiftRPM", &V::downshiftRPM)
      .field("brakeForcePerLoad", &V::brakeForcePerLoad)
      .field("brakeTorque", &V::brakeTorque)
      .field("handbrakeTorque", &V::handbrakeTorque)
      .field("steerAngle", &V::steerAngle)
      .field("highSpeedSteerAngle", &V::highSpeedSteerAngle)
      .field("highSpeedSteerAngleAtSpeed", &V::highSpeedSteerAngleAtSpeed)
      .field("steerSpeed", &V::steerSpeed)
      .field("frontalArea", &V::frontalArea)
      .field("dragCoefficient", &V::dragCoefficient)
      .field("engineSoundVolume", &V::engineSoundVolume)
      .field("engineSound", &V::engineSound);
}

void registerWheel(ComponentRegistry& registry) {
  using W = VehicleWheel;
  using D = WheelDesign;
  // The friction and slip entries go through two structs: sidewaysFriction ends at
  // design.lateral.peakFriction. Only the middle pointer tells forward grip from sideways grip, so
  // exchanging the two would still compile. `carController` may stay unset, since
  // VehicleController::refreshWheels then fills it in.
  registry.add<W>("VehicleWheel")
      .field("radius", &W::design, &D::radius)
      .field("suspensionDistance", &W::design, &D::suspensionDistance)
      .field("spring", &W::design, &D::spring)
      .field("damper", &W::design, &D::damper)
      .field("inertia", &W::design, &D::inertia)
      .field("forwardFriction", &W::design, &D::longitudinal, &TyreCurve::peakFriction)
      .field("sidewaysFriction", &W::design, &D::lateral, &TyreCurve::peakFriction)
      .field("forwardPeakSlip", &W::design, &D::longitudinal, &TyreCurve::peakSlip)
      .field("sidewaysPeakSlip", &W::design, &D::lateral, &TyreCurve::peakSlip)
      .field("nominalLoad", &W::design, &D::nominalLoad)
      .field("steer", &W::steer)
      .field("drive", &W::drive)
      .field("handbrake", &W::handbrake)
      .field("model", &W::model)
      .field("carController", &W::carController);
}

void registerTrailer(ComponentRegistry& registry) {
  using T = VehicleTrailer;
  // The brake and drag entries share their names with the controller's but bind to the trailer's
  // own members, so truck and trailer are tuned separately.
  registry.add<T>("VehicleTrailer")
      .field("isTrailerConnected", &T::isTrailerConnected)
      .field("MinDistance", &T::MinDistance)
      .field("carController", &T::carController)
      .field("anchor", &T::anchor)
      .field("anchorFromConnectPoint", &T::anchorFromConnectPoint)
      .field("brakeForcePerLoad", &T::brakeForcePerLoad)
      .field("brakeTorque", &T::brakeTorque)
      .field("parkingBrakeTorque", &T::parkingBrakeTorque)
      .field("pitchLimit", &T::pitchLimit)
      .field("rollLimit", &T::rollLimit)
      .field("frontalArea", &T::frontalArea)
      .field("dragCoefficient", &T::dragCoefficient);
}

void registerCamera(ComponentRegistry& registry) {
  using C = VehicleCamera;
  // `startView` is read in awake and clamped to the list: 5 with three views selects index 2.
  // Settings of a single view, such as the chase distance, live in the view objects and are not
  // fields here.
  registry.add<C>("VehicleCamera")
      .field("target", &C::target)
      .field("targetOffset", &C::targetOffset)
      .field("z", &C::z)
      .field("startView", &C::startView);
}

}  // namespace

// A new component type needs a helper and a call here; the helpers have internal linkage, so no
// other source file can call them.
void registerVehicleComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  registerController(registry);
  registerWheel(registry);
  registerTrailer(registry);
  registerCamera(registry);
}

}  // namespace lh
