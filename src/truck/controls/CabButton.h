#pragma once
// Wires a Button to the cab buttons: a click calls OnClick(button) of the DashboardButtons on
// "UI/DashBoard", found at the time of the click (the dashboard may be replaced or missing).
#include <string>

#include "platform/core/Component.h"

namespace lh::truck {

class CabButton : public lh::Component {
 public:
  std::string button;  // the action name, e.g. "Headlight"

  // The listener belongs to this component and goes with it.
  void awake() override;
};

}  // namespace lh::truck
