// The lamps of the cab buttons: the headlight cycle, and the indicators and hazard lights with
// their blinking routine.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "state/PrefsKeys.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/DashboardButtons.h"

#include <algorithm>

namespace lh::truck {

namespace {

// One headlight setting: the colour of the lamp glass, and the reach and cone of the projector
// light.
struct Beam {
  glm::vec4 glass;
  float range;
  float spotAngle;
};
constexpr Beam kLowBeam{{1, 1, 1, 0.3f}, 50, 70};
constexpr Beam kHighBeam{{1, 1, 1, 1}, 90, 80};

// Changes only how the beam looks and reaches; cycleHeadlights shows or hides the lamp itself.
// Glass and projector are handled separately, so a truck with just one of them still gets that one
// set.
void aimHeadlights(lh::GameObject* lights, const Beam& beam) {
  lh::GameObject* glass = lights ? lights->find("HeadLight/Head") : nullptr;
  if (auto* renderer = glass ? glass->getComponent<lh::MeshRenderer>() : nullptr) {
    setMaterialColor(renderer->material(), beam.glass);
  }
  lh::GameObject* projector = lights ? lights->find("HeadLight/Projector") : nullptr;
  if (auto* light = projector ? projector->getComponent<lh::Light>() : nullptr) {
    light->range = beam.range;
    light->spotAngle = beam.spotAngle;
  }
}

// The light of the roof accessory (the first child of the top holder), if it has one.
lh::GameObject* topAccessoryLight(lh::GameObject* truck) {
  lh::GameObject* holder = truck ? truck->find("Chassis/Head/Upgrade/Top") : nullptr;
  // child(0) needs at least one child, and the holder may be empty.
  if (!holder || holder->childCount() == 0) return nullptr;
  return holder->child(0).find("Light");
}

// With the lights on the brake lamps glow dimly as tail lamps, and the marker lamps of the cab
// roof and the trailer's sides glow amber.
void showTailAndMarkerLamps(lh::GameObject* truckLights, lh::GameObject* trailerLights,
                            bool shown) {
  for (lh::GameObject* lights : {truckLights, trailerLights}) {
    setShown(lights, "Brake", shown);
    setShown(lights, "Markers", shown);
  }
}

}  // namespace

void DashboardButtons::headlight() {
  playClick();
  if (!underPlayerControl()) return;
  cycleHeadlights();
  // Saved after the cycle, so the new stage is stored. Only a player's press gets here:
  // restoreHeadlights calls cycleHeadlights directly and neither clicks nor saves.
  state::PlainKeys::Headlights.set(headlightStage());
}

// Low beam off is 0, low beam alone is 1, both are 2. The order matches the cycle, so a stage is
// also the number of steps from off.
int DashboardButtons::headlightStage() const {
  if (!carController || !carController->lowBeamHeadLightsOn) return 0;
  return carController->highBeamHeadLightsOn ? 2 : 1;
}

void DashboardButtons::restoreHeadlights() {
  // Only from off: the cycle runs off, dipped, main beam, off.
  if (!carController || headlightStage() != 0) return;
  // Clamped because a third step would switch the lights off again: a saved 7 becomes 2, which
  // runs off, dipped, main beam.
  const int saved = std::clamp(state::PlainKeys::Headlights.get(), 0, 2);
  for (int stage = 0; stage < saved; ++stage) cycleHeadlights();
}

void DashboardButtons::cycleHeadlights() {
  if (!carController) return;
  lh::VehicleController& vehicle = *carController;
  lh::GameObject* lights = truck()->find("Chassis/Lights");
  // Looked up again rather than taken from the trailer member, which is only as recent as the last
  // SetButtons.
  lh::GameObject* trailerObject = coupledTrailer(*gameObject().scene());
  lh::GameObject* trailerLights = trailerObject ? trailerObject->find("Chassis/Lights") : nullptr;
  if (vehicle.lowBeamHeadLightsOn && !vehicle.highBeamHeadLightsOn) {
    setColor(Headlights.get(), {0, 1, 1, 1});
    // Coming from dipped, the lamps, tail lamps and markers are already shown, so only the aim and
    // the dashboard colour change.
    aimHeadlights(lights, kHighBeam);
    vehicle.lowBeamHeadLightsOn = vehicle.highBeamHeadLightsOn = true;
  } else if (!vehicle.lowBeamHeadLightsOn) {
    // Aimed again on each switch-on, since the previous round left the lamps set to main beam.
    aimHeadlights(lights, kLowBeam);
    setShown(lights, "HeadLight", true);
    showTailAndMarkerLamps(lights, trailerLights, true);
    vehicle.lowBeamHeadLightsOn = true;
    setColor(Headlights.get(), kLampOn);
    setShown(topAccessoryLight(truck()), true);
  } else {
    setShown(lights, "HeadLight", false);
    showTailAndMarkerLamps(lights, trailerLights, false);
    vehicle.lowBeamHeadLightsOn = vehicle.highBeamHeadLightsOn = false;
    setColor(Headlights.get(), kLampOff);
    setShown(topAccessoryLight(truck()), false);
  }
}

void DashboardButtons::SignalClick(const std::string& direction) {
  // Every press first puts all lamps and buttons out and restarts the count, so going from left to
  // right leaves nothing lit on the left.
  signalTime = 0;
  setColor(leftIndicator.get(), kLampOff);
  setColor(rightIndicator.get(), kLampOff);
  for (lh::GameObject* lamp : {truckLeftIndicator.get(), truckRightIndicator.get(),
                               trailerLeftIndicator.get(), trailerRightIndicator.get()}) {
    setShown(lamp, false);
  }
  for (lh::UiImage* button :
       {leftIndicatorButton.get(), rightIndicatorButton.get(), hazardButton.get()}) {
    setColor(button, kButtonInactive);
  }
  lh::AudioSource* blinker = soundAt(truck(), "Sounds/Blinker");
  if (direction == signal) {
    // The same button again: off at once. Only the blinking ends: cruise control keeps
    // regulating through a lane change.
    blinking = false;
    // LightBlinking passes signal itself as direction, so this clears direction too; it must not
    // be read after this point.
    signal.clear();
    stopRoutine("LightBlinking");
    stopAndHide(blinker);
    return;
  }
  lh::UiImage* pressed = direction == "left"     ? leftIndicatorButton.get()
                         : direction == "right"  ? rightIndicatorButton.get()
                         : direction == "hazard" ? hazardButton.get()
                                                 : nullptr;
  setColor(pressed, kButtonActive);
  signal = direction;
  // A running routine reads signal anew in each phase and picks up the new side by itself; a
  // second one would blink against it.
  if (!blinking) startRoutine(LightBlinking(shortWait), "LightBlinking");
  showAndPlay(blinker);
}

lh::Routine DashboardButtons::LightBlinking(float /*blinkingTiming*/) {
  bool isOn = true;
  blinking = true;
  while (blinking) {
    // The sound restarts with each lit phase and stops with each dark one, keeping it in step with
    // the lamps.
    if (lh::AudioSource* blinker = soundAt(truck(), "Sounds/Blinker")) {
      if (isOn && blinker->isActiveAndEnabled()) {
        blinker->play();
      } else if (!isOn) {
        blinker->stop();
      }
    }
    Signal(signal, isOn);
    isOn = !isOn;
    ++signalTime;
    // signalTime counts lit and dark phases alike. The tenth, a dark one, makes it 10, so a left
    // or right signal ends after five flashes, about 4.5 seconds after the first at a shortWait of
    // 0.5. Calling SignalClick with the current signal acts as a second press and clears
    // everything. Hazard lights blink until they are pressed again.
    if (signal != "hazard" && signalTime > 9) {
      SignalClick(signal);
      blinking = false;
    }
    co_await lh::waitSeconds(shortWait);
  }
}

void DashboardButtons::Signal(const std::string& /*direction*/, bool isOn) {
  // "hazard" counts as both sides, and an empty signal as neither.
  const bool left = signal == "left" || signal == "hazard";
  const bool right = signal == "right" || signal == "hazard";
  if (left)
    lampSide(leftIndicator.get(), truckLeftIndicator.get(), trailerLeftIndicator.get(), isOn);
  if (right)
    lampSide(rightIndicator.get(), truckRightIndicator.get(), trailerRightIndicator.get(), isOn);
}

// Dashboard, truck and trailer lamps of one side switch together here, so they cannot drift apart.
void DashboardButtons::lampSide(lh::UiImage* lamp, lh::GameObject* truckLamp,
                                lh::GameObject* trailerLamp, bool isOn) {
  setColor(lamp, isOn ? kLampOn : kLampOff);
  setShown(truckLamp, isOn);
  setShown(trailerLamp, isOn);
}

}  // namespace lh::truck
