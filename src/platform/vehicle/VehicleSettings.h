#pragma once
// The vehicle package's global settings, shared by every vehicle of the game: where the driving
// input comes from, the speed unit, whether a dashboard is wanted, the physics step the package
// is tuned for and the two steering sources of the on-screen controls.
#include <functional>

namespace lh {

enum class VehicleInputMode { Mobile, Keyboard };
enum class SpeedUnit { Kmh, Mph };

struct VehicleSettings {
  // Mobile: the on-screen controls write the inputs; Keyboard: the controller reads keys and a
  // game controller itself (desktop development runs).
  VehicleInputMode inputMode = VehicleInputMode::Mobile;
  SpeedUnit units = SpeedUnit::Kmh;
  bool useDashboard = true;
  // The fixed step (seconds) the package is tuned for; the game restores it after slowing time.
  float fixedTimeStep = 1.0f / 120.0f;
  bool useAccelerometerForSteering = false;  // tilt
  bool useSteeringWheelForSteering = false;  // on-screen wheel
  // Whether the player's chosen camera is the cab view (the engine start is quieter inside).
  // Unset: the scene's VehicleCamera is asked whether it shows view 0.
  std::function<bool()> cabViewChosen;

  // The settings every vehicle reads.
  static VehicleSettings& current();
  // Back to the defaults (tests).
  static void reset();
};

}  // namespace lh
