// The controller's per-frame side: keyboard and game-controller driving on the desktop, and the
// engine's sound by revolutions and load.
#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/EngineSound.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace lh {

namespace {

constexpr const char* kSoundObject = "Engine Sound";

// Moves value towards target by at most rate * dt and lands on it exactly, because the clamp also
// limits the last step to what is left. At rate 2 a change from 0 to 1 takes half a second. The
// step must not be negative, or the clamp's bounds would cross.
float ramp(float value, float target, float rate, float dt) {
  float step = rate * dt;
  return value + std::clamp(target - value, -step, step);
}

// The loop is silent and not yet playing; updateSounds sets its volume and starts it once the
// engine turns.
AudioSource& loopSource(GameObject& holder, const char* clip) {
  AudioSource& source = holder.addComponent<AudioSource>();
  source.clip = AudioSystem::current().clips().get(clip);
  source.loop = true;
  source.volume = 0.0f;
  source.spatialBlend = 1.0f;
  source.minDistance = 6.0f;
  return source;
}

}  // namespace

void VehicleController::readKeyboard() {
  // Unscaled time keeps the pedals and steering moving at the same pace when the game slows its
  // clock.
  float dt = Time::unscaledDeltaTime();
  bool gas = Input::key("W") || Input::key("Up");
  bool brake = Input::key("S") || Input::key("Down");
  float pad = Input::axis(ControllerAxis::RightTrigger);
  float padBrake = Input::axis(ControllerAxis::LeftTrigger);
  // The larger of key and trigger wins and is stored, so a trigger let go from 1 does not drop at
  // once: the ramp takes the value down over half a second.
  gasInput = std::max(ramp(gasInput, gas ? 1.0f : 0.0f, 2.0f, dt), pad);
  brakeInput = std::max(ramp(brakeInput, brake ? 1.0f : 0.0f, 3.0f, dt), padBrake);
  float steer = 0.0f;
  if (Input::key("A") || Input::key("Left")) steer -= 1.0f;
  if (Input::key("D") || Input::key("Right")) steer += 1.0f;
  float stick = Input::axis(ControllerAxis::LeftX);
  // Beyond its dead zone of 0.1 the stick replaces the keys rather than adding to them.
  if (std::fabs(stick) > 0.1f) steer = stick;
  // Steering returns to centre twice as fast as it turns: centre to full lock takes 2/3 s, back
  // 1/3 s. Both keys together cancel to 0 and so also centre.
  steerInput = ramp(steerInput, steer, steer == 0.0f ? 3.0f : 1.5f, dt);
  handbrakeInput = Input::key("Space") || Input::controllerButton("a") ? 1.0f : 0.0f;
  if (Input::keyDown("I") || Input::controllerButton("start")) KillOrStartEngine(false);
  // A press during a change is ignored, since changeGear would stop the change under way and start
  // again.
  if (!automaticGear && !changingGear) {
    if (Input::keyDown("E") || Input::controllerButton("rightshoulder")) {
      if (direction < 0) {
        changeGear(0);
      } else if (currentGear + 1 < totalGears) {
        changeGear(currentGear + 1);
      }
    }
    if (Input::keyDown("Q") || Input::controllerButton("leftshoulder")) {
      // From gear 2 this selects 1, from gear 0 it selects -1, which is reverse; in reverse it
      // does nothing.
      if (direction > 0) changeGear(currentGear > 0 ? currentGear - 1 : -1);
    }
  }
}

void VehicleController::makeSounds() {
  GameObject* holder = gameObject().find(kSoundObject);
  if (holder == nullptr) holder = &gameObject().addChild(kSoundObject);
  // Existing sources are told apart only by their order on the holder: idle, load, switch. The
  // branch that adds them must keep that order.
  auto sources = holder->getComponents<AudioSource>();
  if (sources.size() < 3) {
    idleSound_ = &loopSource(*holder, "EngineIdle");
    loadSound_ = &loopSource(*holder, "EngineLoad");
    AudioSource& onOff = holder->addComponent<AudioSource>();
    onOff.spatialBlend = 1.0f;
    onOff.minDistance = 6.0f;
    switchSound_ = &onOff;
  } else {
    idleSound_ = sources[0];
    loadSound_ = sources[1];
    switchSound_ = sources[2];
  }
  // The switch clips are made now, while the scene loads: made when the key turns, they cost a
  // frame of about 10 ms.
  for (const char* clip : {"EngineStart", "EngineStop"}) AudioSystem::current().clips().get(clip);
}

void VehicleController::updateSounds() {
  if (!idleSound_ || !loadSound_) return;
  EngineSoundSettings settings{powertrain.idleRPM, powertrain.maxRPM * 0.88f};
  EngineSoundMix mix = engineSoundMix(engineRPM, throttleNow_, settings);
  float level = engineSoundVolume * (isInterior ? 0.5f : 1.0f);
  // The loops stop at 1 rpm or less. Above it they are started after pitch and volume are set, so
  // that they come in at the right level.
  bool audible = engineRPM > 1.0f;
  for (auto [source, pitch, volume] :
       {std::tuple{idleSound_.get(), mix.idlePitch, mix.idleVolume},
        std::tuple{loadSound_.get(), mix.loadPitch, mix.loadVolume}}) {
    source->pitch = std::max(pitch, 0.05f);
    source->volume = volume * level;
    if (audible && !source->isPlaying() && source->isActiveAndEnabled()) source->play();
    if (!audible && source->isPlaying()) source->stop();
  }
}

AudioSource* VehicleController::engineSwitchSound() const { return switchSound_.get(); }

// Start and stop sounds share one source, so a new clip takes the place of the one before. Without
// an active source the call does nothing.
void VehicleController::playSwitch(const char* clip, float volume) {
  AudioSource* source = switchSound_.get();
  if (source == nullptr || !source->isActiveAndEnabled()) return;
  source->clip = AudioSystem::current().clips().get(clip);
  source->volume = volume;
  source->play();
}

bool VehicleController::cabViewFallback() const {
  Scene* scene = gameObject().scene();
  VehicleCamera* camera = scene ? scene->findObjectOfType<VehicleCamera>(true) : nullptr;
  return camera != nullptr && camera->viewIndex() == 0;
}

}  // namespace lh
