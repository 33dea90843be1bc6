/*
 * Turns a button name, whether it comes from a click or a desktop key, into a member function and
 * runs it. start() first finds the two button images outside the dashboard, then binds truck,
 * trailer, lamps and sound through SetButtons(), and only then restores the headlights, which need
 * the bound truck. Gears and camera are driven directly, while saving, wipers, hitching and the
 * start sequence go out through ControlsLinks. The bound objects and flags are members, shared
 * with the lights, cruise control and service actions of the same class.
 */
#include "truck/controls/DashboardButtons.h"

#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/ControlsLinks.h"

namespace lh::truck {

namespace {

const char* const kCameraLabel = "UI/DashBoard/Change Camera Button/Text";
// Children of "UI/OtherButtons" that toggleOtherButtons shows or hides; the panel object itself is
// left as it is.
const char* const kOtherButtons[] = {"Wiper", "Hazard", "StartEngine"};

// Desktop keys press the cab buttons of the same name.
struct KeyAction {
  const char* key;
  const char* action;
};
// Each action must match a name in actionFor exactly, because OnClick ignores unknown names and
// the key would silently do nothing.
constexpr KeyAction kKeyActions[] = {
    {"L", "Headlight"},       {"Z", "LeftIndicator"}, {"X", "RightIndicator"},
    {"K", "HazardLights"},    {"C", "Camera"},        {"G", "Gear"},
    {"I", "StartStop"},       {"V", "Wiper"},         {"PageUp", "GearUp"},
    {"PageDown", "GearDown"}, {"T", "ConnectTrailer"}};

// The camera tagged "MainCamera" wins; the search through the whole scene runs only when that
// object is absent or carries no VehicleCamera.
lh::VehicleCamera* cameraController(const lh::Scene& scene) {
  if (lh::GameObject* camera = scene.findWithTag("MainCamera")) {
    if (auto* controller = camera->getComponent<lh::VehicleCamera>()) return controller;
  }
  return scene.findObjectOfType<lh::VehicleCamera>(true);
}

lh::UiImage* imageAt(const lh::Scene& scene, const char* path) {
  lh::GameObject* object = scene.find(path);
  return object ? object->getComponent<lh::UiImage>() : nullptr;
}

}  // namespace

void DashboardButtons::start() {
  findButtonsElsewhere();
  SetButtons();
  restoreHeadlights();
}

// The hazard and wiper buttons sit in the panel of extra buttons, a separate part of the UI
// that the dashboard's own content cannot name.
void DashboardButtons::findButtonsElsewhere() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  // Looked up only while empty, so an image that is already assigned is kept.
  if (!hazardButton) hazardButton = imageAt(*scene, "UI/OtherButtons/Hazard");
  if (!wiperButton) wiperButton = imageAt(*scene, "UI/OtherButtons/Wiper");
}

// Null until SetButtons has found a player vehicle, so callers have to allow for that.
lh::GameObject* DashboardButtons::truck() const {
  return carController ? &carController->gameObject() : nullptr;
}

void DashboardButtons::SetButtons() {
  lh::Scene* scene = gameObject().scene();
  if (!scene) return;
  // Must come first, because truck() below reads carController. Everything after it is assigned
  // afresh, so a repeated call also clears lamps of a truck or trailer that is gone.
  carController = findPlayerVehicle(*scene);
  lh::GameObject* truckObject = truck();
  stick = soundAt(truckObject, "Sounds/Stick");
  truckLeftIndicator = truckObject ? truckObject->find("Chassis/Lights/IndicatorLeft") : nullptr;
  truckRightIndicator = truckObject ? truckObject->find("Chassis/Lights/IndicatorRight") : nullptr;
  trailer = coupledTrailer(*scene);
  trailerLeftIndicator = trailer ? trailer->find("Chassis/Lights/IndicatorLeft") : nullptr;
  trailerRightIndicator = trailer ? trailer->find("Chassis/Lights/IndicatorRight") : nullptr;
  // The count of views is the camera controller's business; "/3" holds until the first press.
  setCameraLabel(state::Prefs::Camera(), 3);
}

void DashboardButtons::setCameraLabel(int view, int count) {
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* label = scene ? scene->find(kCameraLabel) : nullptr;
  lh::Text* text = label ? label->getComponent<lh::Text>() : nullptr;
  if (text) text->text = std::to_string(view == 0 ? 3 : view) + "/" + std::to_string(count);
}

// One row per button name: the whole vocabulary of the cab buttons.
DashboardButtons::Action DashboardButtons::actionFor(const std::string& button) {
  struct Row {
    std::string_view name;
    Action action;
  };
  // The rows hold pointers to members without parameters, which is why SignalClick, taking a
  // direction, is reached through small wrappers such as leftIndicatorClick. A new button needs a
  // row here, and a desktop key for it also needs one in kKeyActions.
  static constexpr Row kActions[] = {
      {"Headlight", &DashboardButtons::headlight},
      {"LeftIndicator", &DashboardButtons::leftIndicatorClick},
      {"RightIndicator", &DashboardButtons::rightIndicatorClick},
      {"HazardLights", &DashboardButtons::hazardClick},
      {"GearUp", &DashboardButtons::gearUp},
      {"GearDown", &DashboardButtons::gearDown},
      {"Gear", &DashboardButtons::driveOrReverse},
      {"StartStop", &DashboardButtons::startStop},
      {"StartEngine", &DashboardButtons::startEngine},
      {"Camera", &DashboardButtons::nextCamera},
      {"Wiper", &DashboardButtons::wiper},
      {"OtherButtons", &DashboardButtons::toggleOtherButtons},
      {"Quit", &DashboardButtons::quit},
      {"CC", &DashboardButtons::cruiseControl},
      {"Wreck", &DashboardButtons::offerRepair},
      {"FuelRunOut", &DashboardButtons::offerFuel},
      {"ConnectTrailer", &DashboardButtons::connectTrailer},
  };
  for (const Row& row : kActions) {
    if (row.name == button) return row.action;
  }
  return nullptr;
}

void DashboardButtons::OnClick(const std::string& button) {
  if (Action action = actionFor(button)) (this->*action)();
}

bool DashboardButtons::handles(const std::string& button) { return actionFor(button) != nullptr; }

void DashboardButtons::leftIndicatorClick() {
  playClick();
  SignalClick("left");
}

void DashboardButtons::rightIndicatorClick() {
  playClick();
  SignalClick("right");
}

void DashboardButtons::hazardClick() {
  playClick();
  SignalClick("hazard");
}

void DashboardButtons::connectTrailer() { ControlsLinks::current().connectTrailer(*this); }

void DashboardButtons::playClick() {
  if (stick && stick->isActiveAndEnabled()) stick->play();
}

// Headlight and drive/reverse presses change nothing unless this holds, though their click is
// still heard.
bool DashboardButtons::underPlayerControl() const {
  return carController && carController->canControl && !carController->AIController;
}

void DashboardButtons::gearDown() {
  if (!carController) return;
  lh::VehicleController& vehicle = *carController;
  // Gear 0 with a direction other than 1 is reverse, the lowest step, so there is nothing below
  // it. Gear 3 goes to 2; gear 0 driving forward goes to -1, which asks for reverse.
  if (vehicle.changingGear || (vehicle.currentGear == 0 && vehicle.direction != 1)) return;
  // Taken before the shift, so the test sees the gear the truck is leaving.
  const bool toReverse = vehicle.currentGear == 0;
  vehicle.changeGear(vehicle.currentGear - 1);
  if (toReverse) {
    reverseSound(true);
    reverseLamps(true);
  }
}

void DashboardButtons::gearUp() {
  if (!carController) return;
  lh::VehicleController& vehicle = *carController;
  // Gears count from 0, so the highest is totalGears - 1: with 6 gears, a press in gear 5 is
  // ignored.
  if (vehicle.changingGear || vehicle.currentGear + 1 == vehicle.totalGears) return;
  vehicle.changeGear(vehicle.currentGear + 1);
  reverseSound(false);
  reverseLamps(false);
}

void DashboardButtons::reverseSound(bool on) {
  lh::AudioSource* reverse = soundAt(truck(), "Sounds/Reverse");
  if (on) {
    showAndPlay(reverse);
  } else {
    stopAndHide(reverse);
  }
}

void DashboardButtons::reverseLamps(bool on) {
  setShown(truck(), "Chassis/Lights/Reverse", on);
  setShown(trailer.get(), "Chassis/Lights/Reverse", on);
}

void DashboardButtons::driveOrReverse() {
  playClick();
  if (!underPlayerControl()) return;
  // Flipped only after the control check, so a refused press leaves the flag, the icon and the
  // gear as they were. All that follows is derived from the new value.
  gearReverse = !gearReverse;
  carController->semiAutomaticGear = true;
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* icon = scene ? scene->find("UI/Controls/Gear/img") : nullptr;
  lh::GameObject* label = scene ? scene->find("UI/Controls/Gear/Text") : nullptr;
  if (icon) {
    // The same picture serves both states: for reverse it moves from y 11.3 to -10.45 and is
    // turned by 180 degrees, and the letter moves along with it.
    widgetPosition(*icon, gearReverse ? glm::vec3(-1.2f, -10.45f, 0) : glm::vec3(1.5f, 11.3f, 0));
    icon->transform().setLocalEulerAngles({0, 0, gearReverse ? 180.0f : 0.0f});
  }
  if (label) {
    widgetPosition(*label, gearReverse ? glm::vec3(-1.2f, -13.3f, 0) : glm::vec3(1.4f, 13.9f, 0));
    if (auto* text = label->getComponent<lh::Text>()) text->text = gearReverse ? "R" : "D";
  }
  reverseSound(gearReverse);
  // -1 asks for reverse and 0 for the first forward gear, the same numbers gearDown uses.
  carController->changeGear(gearReverse ? -1 : 0);
  reverseLamps(gearReverse);
}

void DashboardButtons::startStop() {
  if (!carController) return;
  // On the start screen the start key is the start button: one start, never a stop.
  const lh::Scene* scene = gameObject().scene();
  const lh::GameObject* startScreen = scene ? scene->find("UI/StartEngine") : nullptr;
  if (startScreen && startScreen->activeInHierarchy()) {
    startEngine();
    return;
  }
  // A stopped engine stays off while the truck is wrecked or empty, but a running one can still be
  // switched off. GasService and RepairService clear the flag.
  if (!carController->engineRunning && isWreckOrFuelOut) return;
  carController->KillOrStartEngine(false);
}

// The link is called even when no truck is bound, so the scene's start sequence does not depend on
// carController.
void DashboardButtons::startEngine() {
  if (carController) carController->StartEngine(false);
  ControlsLinks::current().startEngine();
}

void DashboardButtons::nextCamera() {
  playClick();
  lh::Scene* scene = gameObject().scene();
  lh::VehicleCamera* camera = scene ? cameraController(*scene) : nullptr;
  ++currentCam;
  if (!camera) return;
  camera->nextView();
  // The view the controller really switched to is saved, not currentCam, which only counts
  // presses. SetButtons reads it back for the caption.
  state::Prefs::Camera(camera->viewIndex());
  setCameraLabel(camera->viewIndex(), camera->viewCount());
}

void DashboardButtons::wiper() {
  playClick();
  ++wipers;
  setColor(wiperButton.get(), kButtonActive);
  // Presses give 1, 2, then 3, which wraps to 0 and undoes the active colour set just above. The
  // link is told after the wrap, so it receives only 0 to 2.
  if (wipers == 3) {
    setColor(wiperButton.get(), kButtonInactive);
    wipers = 0;
  }
  ControlsLinks::current().wiperSpeed(wipers);
}

void DashboardButtons::toggleOtherButtons() {
  lh::Scene* scene = gameObject().scene();
  lh::GameObject* panel = scene ? scene->find("UI/OtherButtons") : nullptr;
  otherButtons = !otherButtons;
  for (const char* name : kOtherButtons) setShown(panel, name, otherButtons);
}

void DashboardButtons::quit() {
  // Saving is asked for before the scene changes, so it precedes both ways out: the welcome scene
  // and the end of the game.
  ControlsLinks::current().saveGame();
  try {
    lh::scenes::load("Welcome");
  } catch (const std::exception& e) {
    // Without its first scene the game cannot go on; the drive is saved, so it ends.
    lh::log::error(std::string("the welcome scene cannot be loaded: ") + e.what());
    lh::Engine::instance().requestQuit();
  }
}

void DashboardButtons::update() {
  // Keys press the cab buttons in Mobile input mode only; in other modes this component ignores
  // them.
  if (lh::VehicleSettings::current().inputMode == lh::VehicleInputMode::Mobile) desktopKeys();
}

void DashboardButtons::desktopKeys() {
  // The loop does not stop at the first hit, so keys pressed in the same frame all act, in table
  // order.
  for (const KeyAction& binding : kKeyActions) {
    if (lh::Input::keyDown(binding.key)) OnClick(binding.action);
  }
}

}  // namespace lh::truck
