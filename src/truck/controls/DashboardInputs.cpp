/*
 * Feeds the driven truck's state to the dashboard through one routine with a fast and a slow beat.
 * start() settles the truck, the speed unit and the fuel level, then LateDisplay() runs
 * GetValues() on each pass and GetValues2() after every 70 waits. The fast pass writes labels and
 * needles and adds fuel use to totalConsumption; the slow pass takes that sum off the gauge's fill
 * and clears it. The fill is therefore the working fuel level, and its two thresholds lead to
 * ShowFuelMessage() and FuelRunOut(), each held to one run by its own flag.
 */
#include "truck/controls/DashboardInputs.h"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "state/Prefs.h"
#include "truck/controls/ControlParts.h"
#include "truck/controls/ControlsLinks.h"
#include "truck/controls/DashboardButtons.h"

namespace lh::truck {

namespace {

constexpr int kSlowEvery = 70;  // display steps per slow update: 4.9 s
constexpr float kLowFuel = 0.3f;
constexpr float kEmpty = 0.01f;
constexpr float kImpossibleSpeed = 250;  // km/h; only a physics fault gets a truck there
constexpr float kMilesPerKm = 0.62f;

void setText(lh::Text* label, const std::string& value) {
  if (label && label->text != value) label->text = value;
}

void turnNeedle(lh::GameObject& needle, float z) {
  glm::vec3 euler = needle.transform().localEulerAngles();
  euler.z = z;
  needle.transform().setLocalEulerAngles(euler);
}

}  // namespace

// Index 0 gives "D2" and 6 gives "D12"; an index outside the table gives "D0".
std::string DashboardInputs::gearText(int gearIndex) {
  static const char* const kScale[] = {"D2", "D5", "D6", "D8", "D10", "D11", "D12"};
  return gearIndex >= 0 && gearIndex < 7 ? kScale[gearIndex] : "D0";
}

std::string DashboardInputs::clockText(float hour) {
  const int whole = int(hour);
  const float fraction = hour - std::floor(hour);
  // Cutting the fraction to whole hundredths caps the minutes at 99 * 0.6 = 59.4, which rounds to
  // 59, so the text never reads ":60". An hour of 7.5 gives 50 hundredths and "7:30".
  const float minutes = float(int(fraction * 100.0f)) * 60.0f / 100.0f;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02ld", whole, std::lround(minutes));
  return text;
}

void DashboardInputs::start() {
  lh::Scene* scene = gameObject().scene();
  currentCarController = scene ? findPlayerVehicle(*scene) : nullptr;
  sky = scene ? scene->findObjectOfType<lh::SkyCycle>(true) : nullptr;
  const lh::VehicleSettings& settings = lh::VehicleSettings::current();
  if (settings.units != lh::SpeedUnit::Kmh && SpeedType) SpeedType->text = "MPH";
  // With the dashboard switched off in the settings this returns before the routine starts, so no
  // gauge is refreshed and no fuel is used up.
  if (!settings.useDashboard) {
    gameObject().setActive(false);
    enabled(false);
    return;
  }
  isKmh = settings.units == lh::SpeedUnit::Kmh;
  // Filled before the routine starts, because speedText() reads these strings on each fast pass.
  // Only 0 to 199 are set, which is the range speedText() looks up.
  for (int i = 0; i < 200; ++i) _kmhStrings[std::size_t(i)] = std::to_string(i);
  startRoutine(LateDisplay(), "LateDisplay");
  SetLabels();
}

void DashboardInputs::SetLabels() {
  if (lh::Scene* scene = gameObject().scene()) currentCarController = findPlayerVehicle(*scene);
  if (FuelGuage) FuelGuage->fillAmount = std::clamp(state::Prefs::Fuel(), 0.0f, 1.0f);
}

void DashboardInputs::GetVehicle(lh::VehicleController& controller) {
  if (controller.gameObject().name().find("Clone") != std::string::npos) return;
  currentCarController = &controller;
}

lh::Routine DashboardInputs::LateDisplay() {
  while (true) {
    GetValues();
    // x counts passes since the last slow update. Setting it to 0 before the increment keeps the
    // spacing at 70 passes, 70 * 0.07 = 4.9 s.
    if (x == kSlowEvery) {
      GetValues2();
      x = 0;
    }
    ++x;
    co_await lh::waitSeconds(shortWait);
  }
}

std::string DashboardInputs::speedText(float speed) const {
  // The cast drops the decimals: 90 km/h is 55.8 mph and shows as 55. Values outside 0 to 199 are
  // formatted on the spot instead of read from the table.
  const int shown = isKmh ? int(speed) : int(speed * kMilesPerKm);
  if (shown >= 0 && shown < 200) return _kmhStrings[std::size_t(shown)];
  return std::to_string(shown);
}

void DashboardInputs::GetValues() {
  lh::VehicleController* vehicle = currentCarController.get();
  // Without a truck the labels, needles and hint keep their last state and no consumption is
  // added.
  if (!vehicle) return;
  setText(isInside ? KMHLabelInside.get() : KMHLabel.get(), speedText(vehicle->speed));
  // A gear change in progress wins over the direction, so "N" shows during a shift in reverse too.
  const std::string gear = vehicle->changingGear     ? "N"
                           : vehicle->direction != 1 ? "R"
                                                     : gearText(vehicle->currentGear);
  setText(isInside ? GearLabelInside.get() : GearLabel.get(), gear);
  // At 1400 rpm the rotation is 20 and the needle stands at 100 - 20 = 80 degrees.
  RPMNeedleRotation = vehicle->engineRPM / 70.0f;
  if (RPMNeedle) turnNeedle(*RPMNeedle, 100.0f - RPMNeedleRotation);
  if (KmhNeedle) {
    // The needle turns by the truck's own km/h figure even when the label shows mph: 50 km/h gives
    // 80, so z is 136 - 80 = 56.
    KMHNeedleRotation = vehicle->speed * 1.6f;
    turnNeedle(*KmhNeedle, 136.0f - KMHNeedleRotation);
  }
  // Summed here on each fast pass and kept until GetValues2() takes it off the gauge.
  totalConsumption += vehicle->currentConsumption * 4.0f;
  showEngineOffHint(*vehicle);
}

void DashboardInputs::showEngineOffHint(const lh::VehicleController& vehicle) {
  if (!EngineOffHint) return;
  // The start screen says it already, with its own button.
  const lh::Scene* scene = gameObject().scene();
  const lh::GameObject* startScreen = scene ? scene->find("UI/StartEngine") : nullptr;
  const bool onStartScreen = startScreen && startScreen->activeInHierarchy();
  const bool off = !vehicle.engineRunning && !vehicle.engineStarting();
  setShown(EngineOffHint.get(), off && !onStartScreen);
}

void DashboardInputs::GetValues2() {
  if (sky) setText(Hour.get(), clockText(sky->hour()));
  if (FuelGuage) {
    // With a fill of 0.31 and 0.02 used, the new fill is 0.29, below kLowFuel, so the warning
    // appears. The sum is cleared straight after, or the same fuel would be taken off again next
    // time.
    FuelGuage->fillAmount = std::clamp(FuelGuage->fillAmount - totalConsumption, 0.0f, 1.0f);
    totalConsumption = 0;
    if (!messageShown && FuelGuage->fillAmount < kLowFuel) ShowFuelMessage();
    // Tested after the low-fuel warning on purpose of order: a fill that starts below 0.01
    // triggers both in one pass, and FuelRunOut() then hides the message just shown.
    if (!isFuelRunOut && FuelGuage->fillAmount < kEmpty) FuelRunOut();
  }
  if (currentCarController && currentCarController->speed > kImpossibleSpeed)
    ControlsLinks::current().freeRescue();
}

void DashboardInputs::useCabNeedles(lh::GameObject* rpm, lh::GameObject* kmh) {
  // The dashboard's own needles are saved on the first call only. Saving again while the cab's are
  // in use would lose them.
  if (!ownNeedlesTaken_) {
    ownRPMNeedle_ = RPMNeedle;
    ownKmhNeedle_ = KmhNeedle;
    ownNeedlesTaken_ = true;
  }
  RPMNeedle = rpm;
  KmhNeedle = kmh;
}

void DashboardInputs::useOwnNeedles() {
  // Before the first useCabNeedles() nothing has been saved, and restoring would clear both
  // needles.
  if (!ownNeedlesTaken_) return;
  RPMNeedle = ownRPMNeedle_;
  KmhNeedle = ownKmhNeedle_;
}

lh::GameObject* DashboardInputs::fuelPanel() const {
  return FuelGuage ? FuelGuage->gameObject().parent() : nullptr;
}

void DashboardInputs::ShowFuelMessage() {
  lh::GameObject* panel = fuelPanel();
  lh::GameObject* message = panel ? panel->find("Message") : nullptr;
  lh::GameObject* label = message ? message->find("Image/Text") : nullptr;
  if (auto* text = label ? label->getComponent<lh::Text>() : nullptr) text->text = "Low fuel!";
  setShown(message, true);
  // The routine hides the message later; messageShown keeps later slow updates from showing it
  // again.
  startRoutine(_ShowFuelMessage(), "_ShowFuelMessage");
  messageShown = true;
}

lh::Routine DashboardInputs::_ShowFuelMessage() {
  co_await lh::waitSeconds(10.0);
  // The message is looked up again after the ten seconds, so no pointer is held across the wait.
  lh::Scene* scene = gameObject().scene();
  setShown(scene ? scene->find("UI/DashBoard/Fuel/Message") : nullptr, false);
}

void DashboardInputs::FuelRunOut() {
  lh::Scene* scene = gameObject().scene();
  setShown(scene ? scene->find("UI/DashBoard/Fuel/Message") : nullptr, false);
  lh::GameObject* panel = fuelPanel();
  setShown(panel ? panel->find("FuelRunOut") : nullptr, true);
  // Called only for a running engine, so a truck already standing with its engine off is left
  // alone.
  if (currentCarController && currentCarController->engineRunning)
    currentCarController->KillOrStartEngine(false);
  isFuelRunOut = true;
  if (auto* buttons = gameObject().getComponent<DashboardButtons>())
    buttons->isWreckOrFuelOut = true;
}

}  // namespace lh::truck
