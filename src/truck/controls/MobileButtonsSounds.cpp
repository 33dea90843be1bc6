// The brake lamps and the sounds of the pedals: brake lamp colour, air-brake hiss, brake
// release hiss, retarder and horn.
#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/MobileButtons.h"

namespace lh::truck {

namespace {
constexpr float kLampRate = 15.0f;  // per second, of the way left to the lamp's target colour
}

bool MobileButtons::lowBeamOn() const {
  return carController && carController->lowBeamHeadLightsOn;
}

void MobileButtons::showBrakeLamps(bool shown) {
  setShown(truckBrakeLight.get(), shown);
  setShown(trailerBrakeLight.get(), shown);
}

// Only red and alpha change; the material's green and blue are read back and kept.
void MobileButtons::setBrakeColour(float red, float alpha) {
  glm::vec4 colour = materialColor(brakeMaterial);
  colour.r = red;
  colour.a = alpha;
  setMaterialColor(brakeMaterial, colour);
}

// Runs on every update while the brake is held, fading the lamps towards full red. At full
// pressure isBrakeSetOn latches, and later calls return early until BrakeOff() has brought the
// pedal back to 0.
void MobileButtons::Brake(float pressure) {
  // Braking arms the hiss that AirBrakeSound() plays on the next press of the gas.
  playAirBrake = true;
  isBrakeSetOff = false;
  if (isBrakeSetOn) return;
  // With the low beam on the lamps are lit as tail lamps already, and braking is not a reason
  // to drop cruise control.
  if (!lowBeamOn()) {
    cancelCruiseControl(false);
    showBrakeLamps(true);
  }
  // A fixed step of 0.02 gives t = 0.3, so red at 0.7 goes 0.3 of the way to 1.0 and becomes 0.79
  // after one call.
  const float t = lh::Time::fixedDeltaTime() * kLampRate;
  const glm::vec4 colour = materialColor(brakeMaterial);
  setBrakeColour(approach(colour.r, 1.0f, t), approach(colour.a, 1.0f, t));
  if (pressure == 1.0f) isBrakeSetOn = true;
}

// Runs on every update while the brake is not held, fading the lamps to their dim colour until the
// pedal reaches 0. Then isBrakeSetOff latches, so the release sound and the hiding of the lamps
// happen once per release.
void MobileButtons::BrakeOff(float pressure) {
  if (isBrakeSetOff) return;
  const float t = lh::Time::fixedDeltaTime() * kLampRate;
  const glm::vec4 colour = materialColor(brakeMaterial);
  setBrakeColour(approach(colour.r, 0.7f, t), approach(colour.a, 0.35f, t));
  if (pressure != 0.0f) return;
  isBrakeSetOff = true;
  isBrakeSetOn = false;
  // playBrakeOff is set by AirBrakeSound(), so the release hiss needs an air-brake hiss before it.
  // The first call after loading therefore settles the lamps in silence.
  if (playBrakeOff && brakeOff) {
    brakeOff->play();
  }
  playBrakeOff = false;
  if (!lowBeamOn()) showBrakeLamps(false);
}

// Hisses once when the gas is pressed after braking. Releasing the gas clears playAirBrake, so
// further presses stay silent until Brake() arms it again.
void MobileButtons::AirBrakeSound(bool isPressing) {
  if (isPressing && !isAirPlaying && playAirBrake) {
    if (airBrake) {
      // With no clips in the list the source keeps the clip it already has.
      if (!airBrakes.empty())
        airBrake->clip = airBrakes[std::size_t(lh::Random::range(0, int(airBrakes.size())))];
      showAndPlay(airBrake.get());
    }
    isAirPlaying = true;
    playBrakeOff = true;
  } else if (!isPressing && isAirPlaying) {
    setShown(airBrake ? &airBrake->gameObject() : nullptr, false);
    isAirPlaying = false;
    playAirBrake = false;
  }
}

void MobileButtons::Horn(bool isPressing) {
  // Only a change of the button gets past this, so a held horn is not restarted on each update.
  if (isPressing == hornHeld_) return;
  hornHeld_ = isPressing;
  lh::GameObject* truck = carController ? &carController->gameObject() : nullptr;
  // Looked up at each change, so the sound belongs to the truck driven now.
  lh::AudioSource* horn = soundAt(truck, "Sounds/Horn");
  if (isPressing) {
    showAndPlay(horn);
  } else {
    stopAndHide(horn);
  }
  isHornPlaying = isPressing && horn != nullptr;
}

void MobileButtons::RetarderSound(bool isPressing) {
  if (isPressing && !retarderHeld_) {
    showAndPlay(retarder.get());
    isRetarderPlaying = true;
    if (!lowBeamOn()) {
      cancelCruiseControl(false);
      showBrakeLamps(true);
    }
    // The retarder sets full brake colour at once, without the fade that Brake() uses.
    setBrakeColour(1.0f, 1.0f);
  }
  if (isPressing && retarder && carController) {
    // Speed sets loudness and pitch: at 50, s is 0.5, giving volume 0.55 outside or 0.03 in the
    // cab and pitch 0.6. Above 100 they rise no further.
    const float s = std::clamp(carController->speed / 100.0f, 0.0f, 1.0f);
    retarder->volume = carController->isInterior ? s * 0.04f + 0.01f : s * 0.5f + 0.3f;
    retarder->pitch = s * 1.2f;
  }
  if (!isPressing && retarderHeld_) {
    stopAndHide(retarder.get());
    isRetarderPlaying = false;
    setBrakeColour(0.7f, 0.4f);
    if (!lowBeamOn()) showBrakeLamps(false);
  }
  // Stored last, because both tests above compare the button with its state in the previous call.
  retarderHeld_ = isPressing;
}

}  // namespace lh::truck
