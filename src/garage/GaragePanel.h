#pragma once
// The garage page "UI/SettingsPanel/Garage": brings the shop up to date whenever the page
// shows (the garage tab, or the menu opening on it), and wires the page's own controls: the
// "Customise" button opens the customisation of the driven truck; the dialog's cancel, the
// warning's and the detail panel's close buttons hide them.
#include "platform/core/Component.h"

namespace lh::garage {

class GaragePanel : public lh::Component {
 public:
  void awake() override;
  void onEnable() override;
};

// On the menu root "UI/SettingsPanel": each opening of the menu gives the map the small model of
// the driven truck (built once per truck).
class GarageMenuOpening : public lh::Component {
 public:
  void onEnable() override;
};

}  // namespace lh::garage
