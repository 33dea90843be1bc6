#pragma once
// The on-screen driving controls on "UI/Controls": every frame the pedals and the steering of
// the chosen scheme (arrow buttons, tilt, or the on-screen wheel) become the driven truck's
// throttle, brake and steering, cruise control's throttle is passed on and cancelled by the
// pedals, the brake lamps follow the brake, and horn, air-brake hisses and retarder sound.
// On the desktop the keys and a game controller hold the same buttons, so the same ramps apply.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

namespace lh {
class AudioSource;
class GameObject;
class HoldButton;
class VehicleCamera;
class VehicleController;
}  // namespace lh

namespace lh::truck {

class DashboardButtons;
class SteeringWheel;

class MobileButtons : public lh::Component {
 public:
  lh::Ref<lh::VehicleController> carController;
  lh::Ref<lh::HoldButton> gasButton, brakeButton;
  lh::Ref<lh::HoldButton> airButton;
  lh::Ref<lh::HoldButton> leftButton, rightButton;
  lh::Ref<SteeringWheel> steeringWheel;
  lh::Ref<lh::HoldButton> handbrakeButton;
  lh::Ref<lh::GameObject> ccButton, gearButton;
  lh::Ref<lh::HoldButton> hornButton;
  float gasInput = 0, brakeInput = 0;
  float leftInput = 0, rightInput = 0;
  float steeringWheelInput = 0;
  float ccInput = 0;
  float gyroInput = 0;
  lh::Ref<lh::AudioSource> airBrake, brakeOff, retarder;
  std::vector<lh::ClipRef> airBrakes;
  float controllerType = 0;
  glm::vec3 orgBrakeButtonPos{0}, orgAirBrakePos{0};
  float sensitivity = 0;
  float gravity = 1.5f;
  lh::Ref<lh::GameObject> truckBrakeLight, trailerBrakeLight;
  lh::MaterialHandle brakeMaterial;
  lh::Ref<DashboardButtons> db;
  lh::Ref<lh::VehicleCamera> vc;
  bool isHornPlaying = false, isRetarderPlaying = false, isAirPlaying = false;
  bool playAirBrake = true;
  bool isBrakeSetOff = false, isBrakeSetOn = false;
  bool playBrakeOff = false;

  // Binds to the driven truck: its lamps, brake material and sounds, the dashboard's buttons
  // and the camera controller. Hides the controls and switches off when input is not mobile.
  void SetController();
  // Selects the control scheme: 0 buttons, 1 tilt, 2 steering wheel (saved as Controller).
  void ChangeController(int index);

  void Brake(float pressure);
  void BrakeOff(float pressure);
  void Horn(bool isPressing);
  void AirBrakeSound(bool isPressing);
  void RetarderSound(bool isPressing);

  void awake() override;
  void update() override;
  void onDisable() override;

 private:
  struct Held {
    bool gas = false, brake = false, retarder = false, left = false, right = false, horn = false;
  };
  Held readHeld() const;
  void hideControls();
  void rampPedals(const Held& held, float f);
  void steer(const Held& held, float f, float dt);
  void driveTruck(const Held& held);
  void showBrakeLamps(bool shown);
  bool lowBeamOn() const;
  void cancelCruiseControl(bool warn);
  void setBrakeColour(float red, float alpha);
  void moveBrakeButtonsBack();
  void mirrorBrakeButtons(float x);
  void useSchemeButtons(const std::string& panel);
  void layoutGearDown(bool tilt);

  bool hornHeld_ = false, retarderHeld_ = false;
};

}  // namespace lh::truck
