/*
 * Turns touch, key and game-controller input into the driven truck's pedals and steering. awake()
 * binds to the truck through SetController(), records the button positions and lays out the saved
 * scheme. Each update() then reads all sources into one Held value, ramps the pedals, runs lamps
 * and sounds, steers by the chosen scheme and writes the results to the truck last. The ramped
 * inputs persist between frames, so a press builds up and fades out instead of jumping. Layout
 * follows the flags in VehicleSettings, while steer() follows controllerType; ChangeController()
 * sets both.
 */
#include "truck/controls/MobileButtons.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/SteeringWheel.h"

namespace lh::truck {

namespace {

constexpr float kTiltDeadZone = 0.02f;
// Brake input sent while the retarder is held, in place of the pedal's ramped value.
constexpr float kRetarderBrake = 0.1f;
constexpr float kStickHeld = 0.5f;    // a stick pushed this far holds an arrow
constexpr float kTriggerHeld = 0.3f;  // a trigger pulled this far holds a pedal

bool held(const lh::Ref<lh::HoldButton>& button) { return button && button->pressing; }

bool anyKey(std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [](const char* name) { return lh::Input::key(name); });
}

lh::GameObject* objectOf(const lh::Ref<lh::HoldButton>& button) {
  return button ? &button->gameObject() : nullptr;
}

lh::GameObject* panelOf(const lh::Ref<SteeringWheel>& wheel) {
  return wheel ? wheel->gameObject().parent() : nullptr;
}

}  // namespace

void MobileButtons::awake() {
  if (!enabled()) return;
  SetController();
  // SetController() switches this component off when the input mode is not mobile, so the state is
  // tested a second time.
  if (!enabled()) return;
  // The positions must be recorded before ChangeController(), since the tilt layout moves both
  // buttons and the other schemes put them back from these values.
  if (lh::GameObject* brake = objectOf(brakeButton)) orgBrakeButtonPos = widgetPosition(*brake);
  if (lh::GameObject* air = objectOf(airButton)) orgAirBrakePos = widgetPosition(*air);
  ChangeController(state::Prefs::Controller());
  sensitivity = state::Prefs::Sensitivity();
  gravity = 1.5f;
}

void MobileButtons::SetController() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  carController = findPlayerVehicle(*scene);
  lh::GameObject* camera = scene->findWithTag("MainCamera");
  vc = camera ? camera->getComponent<lh::VehicleCamera>() : nullptr;
  // Outside mobile input the truck gets its gear mode back, the controls are hidden and the
  // component stops before any lamp or sound is looked up.
  if (lh::VehicleSettings::current().inputMode != lh::VehicleInputMode::Mobile) {
    if (carController) carController->semiAutomaticGear = false;
    hideControls();
    enabled(false);
    return;
  }
  lh::GameObject* truck = carController ? &carController->gameObject() : nullptr;
  // Each lookup tolerates a missing parent, so a truck without the part, or no coupled trailer,
  // just leaves that reference null.
  truckBrakeLight = truck ? truck->find("Chassis/Lights/Brake") : nullptr;
  lh::GameObject* trailer = coupledTrailer(*scene);
  trailerBrakeLight = trailer ? trailer->find("Chassis/Lights/Brake") : nullptr;
  lh::GameObject* dashboard = scene->find("UI/DashBoard");
  db = dashboard ? dashboard->getComponent<DashboardButtons>() : nullptr;
  lh::GameObject* brakeMesh = truckBrakeLight ? truckBrakeLight->find("Brake") : nullptr;
  lh::MeshRenderer* renderer = brakeMesh ? brakeMesh->getComponent<lh::MeshRenderer>() : nullptr;
  // Brake colour is written to this one shared material, taken from the truck's lamp mesh; the
  // trailer's lamp object is only shown and hidden.
  brakeMaterial = renderer ? renderer->sharedMaterial() : lh::MaterialHandle{};
  airBrake = soundAt(truck, "Sounds/AirBrake");
  brakeOff = soundAt(truck, "Sounds/BrakeOff");
  retarder = soundAt(truck, "Sounds/Retarder");
  if (carController) carController->semiAutomaticGear = true;
}

void MobileButtons::hideControls() {
  for (lh::GameObject* control :
       {objectOf(gasButton), objectOf(leftButton), objectOf(rightButton), objectOf(brakeButton),
        panelOf(steeringWheel), objectOf(handbrakeButton), ccButton.get(), gearButton.get(),
        objectOf(airButton)}) {
    setShown(control, false);
  }
}

void MobileButtons::ChangeController(int index) {
  state::Prefs::Controller(index);
  controllerType = float(index);
  // driveTruck() adds the tilt and wheel values to the arrows, so a value left over from the
  // previous scheme would keep the truck turning.
  gyroInput = 0;
  if (vc) vc->z = 0;
  steeringWheelInput = 0;
  lh::VehicleSettings& settings = lh::VehicleSettings::current();
  // Other indices leave both steering flags as they were.
  if (index >= 0 && index <= 2) {
    settings.useAccelerometerForSteering = index == 1;
    settings.useSteeringWheelForSteering = index == 2;
  }
  layoutGearDown(index == 1);
  lh::GameObject* wheelPanel = panelOf(steeringWheel);
  if (settings.useSteeringWheelForSteering) {
    settings.useAccelerometerForSteering = false;
    // A hidden wheel panel means another scheme was laid out before, perhaps tilt with its moved
    // and mirrored buttons, so they are restored. If the panel is already showing, nothing needs
    // moving.
    if (wheelPanel && !wheelPanel->activeSelf()) {
      wheelPanel->setActive(true);
      moveBrakeButtonsBack();
      mirrorBrakeButtons(1.0f);
    }
    setShown(gameObject().find("Button"), false);
    setShown(gameObject().find("Accelerometer"), false);
    useSchemeButtons("SteeeringWheel");
    if (steeringWheel) steeringWheel->SetChanges();
  } else if (settings.useAccelerometerForSteering) {
    settings.useSteeringWheelForSteering = false;
    setShown(wheelPanel, false);
    setShown(gameObject().find("Button"), false);
    setShown(gameObject().find("Accelerometer"), true);
    useSchemeButtons("Accelerometer");
    lh::GameObject* brake = objectOf(brakeButton);
    lh::GameObject* left = objectOf(leftButton);
    // Tilt needs no arrows, so the brake takes the left arrow's place and its picture is mirrored
    // for that side.
    if (brake && left) widgetPosition(*brake, widgetPosition(*left));
    mirrorBrakeButtons(-1.0f);
    if (lh::GameObject* air = objectOf(airButton); air && brake) {
      glm::vec3 at = widgetPosition(*air);
      // Read after the brake has moved, so the retarder button follows it: a brake at x = -300
      // puts it at -317.7. Its height stays as it was.
      at.x = widgetPosition(*brake).x - 17.7f;
      widgetPosition(*air, at);
    }
  } else {
    setShown(wheelPanel, false);
    moveBrakeButtonsBack();
    mirrorBrakeButtons(1.0f);
    setShown(gameObject().find("Button"), true);
    setShown(gameObject().find("Accelerometer"), false);
    useSchemeButtons("Button");
  }
}

void MobileButtons::layoutGearDown(bool tilt) {
  lh::GameObject* down = gameObject().find("ManualGear/Down");
  lh::RectTransform* rect = down ? down->getComponent<lh::RectTransform>() : nullptr;
  if (!rect) return;
  // Tilt uses a narrower button in another place; both values are set for either case, so
  // switching back restores the normal layout.
  rect->sizeDelta = tilt ? glm::vec2(148, 85) : glm::vec2(160, 85);
  rect->anchoredPosition = tilt ? glm::vec2(-119.1f, 121.2f) : glm::vec2(-294.7f, 42.3f);
}

// The horn and the indicator buttons of the scheme's own panel take over.
void MobileButtons::useSchemeButtons(const std::string& panel) {
  lh::GameObject* holder = gameObject().find(panel);
  auto image = [&](const char* name) {
    lh::GameObject* object = holder ? holder->find(name) : nullptr;
    return object ? object->getComponent<lh::UiImage>() : nullptr;
  };
  // An indicator image missing from the panel becomes null here, replacing the one from the former
  // scheme.
  if (db) {
    db->leftIndicatorButton = image("SignalLeft");
    db->rightIndicatorButton = image("SignalRight");
  }
  lh::GameObject* horn = holder ? holder->find("Horn") : nullptr;
  // Without a horn button in the panel this is null, which held() reads as not pressed; key and
  // controller still work the horn.
  hornButton = horn ? horn->getComponent<lh::HoldButton>() : nullptr;
}

void MobileButtons::moveBrakeButtonsBack() {
  if (lh::GameObject* brake = objectOf(brakeButton)) widgetPosition(*brake, orgBrakeButtonPos);
  if (lh::GameObject* air = objectOf(airButton)) widgetPosition(*air, orgAirBrakePos);
}

// The pictures (first child) of brake and retarder face the side they sit on.
void MobileButtons::mirrorBrakeButtons(float x) {
  for (lh::GameObject* button : {objectOf(brakeButton), objectOf(airButton)}) {
    if (button && button->childCount() > 0) button->child(0).transform().setLocalScale({x, 1, 1});
  }
}

MobileButtons::Held MobileButtons::readHeld() const {
  using lh::ControllerAxis;
  using lh::Input;
  Held now;
  const float stick = Input::axis(ControllerAxis::LeftX);
  // Any one source is enough to hold a control. Stick and trigger count as on or off past their
  // threshold, so a half-pulled trigger ramps the pedal just as a key does.
  now.gas = held(gasButton) || anyKey({"W", "Up"}) ||
            Input::axis(ControllerAxis::RightTrigger) > kTriggerHeld;
  now.brake = held(brakeButton) || anyKey({"S", "Down"}) ||
              Input::axis(ControllerAxis::LeftTrigger) > kTriggerHeld;
  now.retarder = held(airButton) || Input::key("R") || Input::controllerButton("b");
  now.left = held(leftButton) || anyKey({"A", "Left"}) || stick < -kStickHeld;
  now.right = held(rightButton) || anyKey({"D", "Right"}) || stick > kStickHeld;
  now.horn = held(hornButton) || Input::key("H") || Input::controllerButton("y");
  return now;
}

void MobileButtons::update() {
  // The truck can be missing at first or go away later, so it is looked for on each frame until
  // found. The second test also covers SetController() switching the component off.
  if (!carController) {
    SetController();
    if (!carController || !enabled()) return;
  }
  const float f = lh::Time::fixedDeltaTime();
  const float dt = lh::Time::deltaTime();
  const Held now = readHeld();
  // Pedals come first: Brake() arms the flag that AirBrakeSound() reads, and driveTruck() at the
  // end sends this frame's values.
  rampPedals(now, f);
  Horn(now.horn);
  AirBrakeSound(now.gas);
  RetarderSound(now.retarder);
  steer(now, f, dt);
  driveTruck(now);
}

void MobileButtons::rampPedals(const Held& now, float f) {
  // With a step of 0.02 a held gas pedal gains 0.015 per update and a released one loses 1.5 *
  // 0.02 = 0.03, so it falls twice as fast as it rises.
  gasInput = std::clamp(gasInput + (now.gas ? f * 0.75f : -gravity * f), 0.0f, 1.0f);
  // The clamp makes the ends exactly 0 and 1, which Brake() and BrakeOff() compare against to know
  // that the pedal has arrived.
  brakeInput = std::clamp(brakeInput + (now.brake ? f : -gravity * f), 0.0f, 1.0f);
  if (now.brake) {
    Brake(brakeInput);
  } else {
    BrakeOff(brakeInput);
  }
}

void MobileButtons::steer(const Held& now, float f, float dt) {
  switch (int(controllerType)) {
    case 0: {
      // A sensitivity of 0.49 gives r = 1.0 * 0.5 + 0.2 = 0.7. With a step of 0.02 an arrow then
      // gains 0.014 per update while held and loses 1.1 * 0.02 = 0.022 once released, so steering
      // returns faster than it builds.
      const float r = (sensitivity + 0.51f) * 0.5f + 0.2f;
      auto arrow = [&](float value, bool pressed) {
        return std::clamp(value + (pressed ? r * f : -(r + 0.4f) * f), 0.0f, 1.0f);
      };
      leftInput = arrow(leftInput, now.left);
      rightInput = arrow(rightInput, now.right);
      break;
    }
    case 1: {
      const float a = lh::Input::acceleration().x;
      const float beyondDeadZone = (a > -kTiltDeadZone && a < kTiltDeadZone) ? 0.0f : a;
      // The factor grows with the tilt, so small tilts steer gently. At sensitivity 0.49 a tilt of
      // 0.1 gives 0.1 * (1 + 3) = 0.4, and 0.2 gives 0.2 * (2 + 3) = 1.0, full lock.
      const float target = beyondDeadZone * (std::fabs(a) * 10.0f + (sensitivity + 0.51f) * 3.0f);
      gyroInput = std::clamp(approach(gyroInput, target, dt * 6.0f), -1.0f, 1.0f);
      break;
    }
    case 2:
      if (steeringWheel) {
        // Keys turn the wheel as a finger would; only the wheel's own value steers.
        const bool keyLeft = anyKey({"A", "Left"}), keyRight = anyKey({"D", "Right"});
        // The difference is -1, 0 or 1, so both keys together cancel out.
        steeringWheel->keyboardTurn(keyRight - keyLeft);
        steeringWheelInput = steeringWheel->GetClampedValue();
      }
      break;
    default:
      break;
  }
}

void MobileButtons::driveTruck(const Held& now) {
  lh::VehicleController& truck = *carController;
  // A truck that may not be controlled, or that the AI drives, keeps its inputs untouched.
  if (!truck.canControl || truck.AIController) return;
  truck.gasInput = gasInput;
  if (truck.isCCOn) {
    truck.gasInput = ccInput;
    // Cruise control ends below 40 or when the driver holds the gas. This update still passes
    // ccInput on; the pedal counts once isCCOn is off.
    if (truck.speed < 40 || now.gas) cancelCruiseControl(true);
  }
  truck.brakeInput = now.retarder ? kRetarderBrake : brakeInput;
  // Left and right work against each other: 0.7 right and 0.2 left steer 0.5. The clamp keeps the
  // sum of all sources within full lock.
  truck.steerInput =
      std::clamp(rightInput - leftInput + steeringWheelInput + gyroInput, -1.0f, 1.0f);
  truck.handbrakeInput = held(handbrakeButton) || lh::Input::key("Space") ? 1.0f : 0.0f;
}

void MobileButtons::cancelCruiseControl(bool warn) {
  if (db) db->CancelCC(warn);
}

void MobileButtons::onDisable() {
  // The semi-automatic gear mode was switched on by SetController(), so it is taken back when
  // these controls stop.
  if (carController) carController->semiAutomaticGear = false;
}

}  // namespace lh::truck
