#pragma once
// One control of the settings and controls pages: `Button` names the setting it stands for
// ("QualityHigh", "Res75", "ShadowOff", "Sensitivity", "Time", ...). A change of the control
// (a toggle turned on, a slider moved, a button pressed) applies the setting to the running
// drive at once and saves it. While `triggerChange` is false (the menu is bringing its controls
// up to date) changes do nothing.
//
// Beyond the quality, picture, gearbox, steering, sound and clock controls, the pages carry the
// driving view ("CameraCab", "CameraOrbit", "CameraLookAt", saved as Camera) and the player's
// answer to sponsor clips ("ClipsOn", "ClipsOff", the consent service's saved answer).
#include "platform/core/Component.h"

#include <string>

namespace lh::menus {

class SettingMenuButtons : public lh::Component {
 public:
  std::string Button;
  bool triggerChange = true;

  // Applies and saves the setting of `Button` from the control's state.
  void OnClicked();

  // One of the three quality presets on the driving scene: "QualityLow", "QualityMedium" or
  // "QualityHigh" (High needs a VehicleController in the scene); other names change nothing.
  // Saves Quality as "Low", "Medium" or "High".
  static void SetQuality(const std::string& quality);

  // Binds OnClicked to the change event of the control on this object.
  void awake() override;
};

}  // namespace lh::menus
