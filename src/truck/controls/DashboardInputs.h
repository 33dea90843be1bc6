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
  lh::Routine LateDisplay();
  lh::Routine _ShowFuelMessage();

  // The gear text for a forward gear index on the dashboard's twelve-speed scale.
  static std::string gearText(int gearIndex);
  // The clock text for an hour of the day (0 to 24): "7:05".
  static std::string clockText(float hour);

  void start() override;

 private:
  std::string speedText(float speed) const;
  lh::GameObject* fuelPanel() const;
};

}  // namespace lh::truck
