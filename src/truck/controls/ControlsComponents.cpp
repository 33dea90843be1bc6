/*
 * Makes the driving controls and dashboard components known to the component registry, and
 * connects the player's truck to the dashboard. The registration is split into two helpers, one
 * for the controls and one for the dashboard, which share the registry passed to them. The last
 * step installs a callback that runs later, when a truck reports itself, and hands that truck to
 * the DashboardInputs found at that moment.
 */
#include "truck/controls/ControlsComponents.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/controls/CabButton.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/DashboardInputs.h"
#include "truck/controls/KeyHelp.h"
#include "truck/controls/MobileButtons.h"
#include "truck/controls/SteeringWheel.h"

namespace lh::truck {

namespace {

// Each field pairs a string with a member pointer. Renaming the C++ member does not change the
// string, and changing the string breaks whatever asks for the field by its old name.
void registerControls(lh::ComponentRegistry& registry) {
  registry.add<KeyHelp>("KeyHelp").field("Panel", &KeyHelp::Panel).field("Keys", &KeyHelp::Keys);
  registry.add<SteeringWheel>("SteeringWheel")
      .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
      .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
      .field("wheelAngle", &SteeringWheel::wheelAngle)
      .field("screenSize", &SteeringWheel::screenSize);
  // These entries cover both the on-screen buttons and the tuning values controllerType,
  // sensitivity and gravity. A member left out of the chain cannot be reached by name through the
  // registry.
  registry.add<MobileButtons>("MobileButtons")
      .field("gasButton", &MobileButtons::gasButton)
      .field("brakeButton", &MobileButtons::brakeButton)
      .field("airButton", &MobileButtons::airButton)
      .field("leftButton", &MobileButtons::leftButton)
      .field("rightButton", &MobileButtons::rightButton)
      .field("steeringWheel", &MobileButtons::steeringWheel)
      .field("handbrakeButton", &MobileButtons::handbrakeButton)
      .field("ccButton", &MobileButtons::ccButton)
      .field("gearButton", &MobileButtons::gearButton)
      .field("hornButton", &MobileButtons::hornButton)
      .field("airBrakes", &MobileButtons::airBrakes)
      .field("controllerType", &MobileButtons::controllerType)
      .field("sensitivity", &MobileButtons::sensitivity)
      .field("gravity", &MobileButtons::gravity);
}

void registerDashboard(lh::ComponentRegistry& registry) {
  // isInside and isKmh are registered beside the needles and labels, so their starting values can
  // be set by name as well.
  registry.add<DashboardInputs>("DashboardInputs")
      .field("RPMNeedle", &DashboardInputs::RPMNeedle)
      .field("KmhNeedle", &DashboardInputs::KmhNeedle)
      .field("EngineOffHint", &DashboardInputs::EngineOffHint)
      .field("KMHLabel", &DashboardInputs::KMHLabel)
      .field("KMHLabelInside", &DashboardInputs::KMHLabelInside)
      .field("SpeedType", &DashboardInputs::SpeedType)
      .field("GearLabel", &DashboardInputs::GearLabel)
      .field("GearLabelInside", &DashboardInputs::GearLabelInside)
      .field("Hour", &DashboardInputs::Hour)
      .field("FuelGuage", &DashboardInputs::FuelGuage)
      .field("isInside", &DashboardInputs::isInside)
      .field("isKmh", &DashboardInputs::isKmh)
      .field("shortWait", &DashboardInputs::shortWait);
  // shortWait also appears under DashboardInputs, but each entry points at its own class's member,
  // so setting one leaves the other unchanged.
  registry.add<DashboardButtons>("DashboardButtons")
      .field("Headlights", &DashboardButtons::Headlights)
      .field("leftIndicator", &DashboardButtons::leftIndicator)
      .field("rightIndicator", &DashboardButtons::rightIndicator)
      .field("leftIndicatorButton", &DashboardButtons::leftIndicatorButton)
      .field("rightIndicatorButton", &DashboardButtons::rightIndicatorButton)
      .field("hazardButton", &DashboardButtons::hazardButton)
      .field("wiperButton", &DashboardButtons::wiperButton)
      .field("currentCam", &DashboardButtons::currentCam)
      .field("shortWait", &DashboardButtons::shortWait)
      .field("longWait", &DashboardButtons::longWait);
  registry.add<CabButton>("CabButton").field("button", &CabButton::button);
}

}  // namespace

void registerTruckControlsComponents() {
  // Both helpers only add entries, and neither uses what the other registered, so their order does
  // not matter.
  lh::ComponentRegistry& registry = lh::ComponentRegistry::instance();
  registerControls(registry);
  registerDashboard(registry);
  // The player's truck reports to the running scene's dashboard whenever it is enabled.
  lh::VehicleController::playerVehicleEnabled() = [](lh::VehicleController& controller) {
    // The dashboard is looked up on each report rather than kept, so no pointer to one from an
    // earlier scene is held here. If the object or its DashboardInputs is missing, the report is
    // dropped and not repeated from here.
    lh::GameObject* dashboard = lh::find("UI/DashBoard");
    if (auto* inputs = dashboard ? dashboard->getComponent<DashboardInputs>() : nullptr) {
      inputs->GetVehicle(controller);
    }
  };
}

}  // namespace lh::truck
