#pragma once
// The dashboard gauges on "UI/DashBoard": speed, gear, revolution and speed needles and the
// clock, refreshed every 0.07 s of game time, and the fuel of the drive, which lives in the
// fill of the fuel gauge "UI/DashBoard/Fuel/Radial": every 4.9 s the consumption the truck
// reported is taken off it, a low level warns once, an empty tank stops the engine once.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {
class GameObject;
class SkyCycle;
class Text;
class UiImage;
class VehicleController;
}  // namespace lh

namespace lh::truck {

class DashboardInputs : public lh::Component {
 public:
  lh::Ref<lh::VehicleController> currentCarController;
  lh::Ref<lh::GameObject> RPMNeedle;
  lh::Ref<lh::GameObject> KmhNeedle;
  lh::Ref<lh::SkyCycle> sky;
  lh::Ref<lh::Text> KMHLabel, KMHLabelInside;
  lh::Ref<lh::Text> SpeedType;
  lh::Ref<lh::Text> GearLabel, GearLabelInside;
  lh::Ref<lh::Text> Hour;
  lh::Ref<lh::UiImage> FuelGuage;
  // Shown while the engine is off after the start screen, saying how to start it.
  lh::Ref<lh::GameObject> EngineOffHint;
  bool isInside = false;
  float RPMNeedleRotation = 0;
  float KMHNeedleRotation = 0;
  bool isKmh = true;
  std::array<std::string, 201> _kmhStrings;
  float totalConsumption = 0;
  float shortWait = 0.07f;  // seconds of game time
  int x = 0;
  bool messageShown = false;
  bool isFuelRunOut = false;

  // Finds the driven truck again and loads the fuel gauge from the saved fuel level.
  void SetLabels();
  // Adopts the player's truck as it is enabled (copies, named "...(Clone)", are refused).
  void GetVehicle(lh::VehicleController& controller);
  // Fast update (labels, needles, consumption sample) and slow update (clock, fuel, rescue).
  void GetValues();
  void GetValues2();
  void ShowFuelMessage();
  void FuelRunOut();
  // While the view is inside, the cab's own gauges turn in place of the dashboard's; leaving
  // gives the dashboard its own needles back, however often the view went in and out.
  void useCabNeedles(lh::GameObject* rpm, lh::GameObject* kmh);
  void useOwnNeedles();
  lh::Routine LateDisplay();
  lh::Routine _ShowFuelMessage();

  // The gear text for a forward gear index on the dashboard's twelve-speed scale.
  static std::string gearText(int gearIndex);
  // The clock text for an hour of the day (0 to 24): "7:05".
  static std::string clockText(float hour);

  void start() override;

 private:
  std::string speedText(float speed) const;
  void showEngineOffHint(const lh::VehicleController& vehicle);
  lh::GameObject* fuelPanel() const;

  bool ownNeedlesTaken_ = false;
  lh::Ref<lh::GameObject> ownRPMNeedle_, ownKmhNeedle_;
};

}  // namespace lh::truck
