#pragma once
// The one-time hint after the first introduction, at the top of the view: a line that fits the
// drive as it stands (no job, a trailer to fetch, a cargo on the hook), shown for `showSeconds`
// of game time or until its "Close" button is pressed, so it never stays over the road.
#include "platform/core/Component.h"

#include <string>

namespace lh::drive {

class WarningPanel : public lh::Component {
 public:
  float showSeconds = 8.0f;

  // The hint for the drive as it stands.
  static std::string hint();

  void awake() override;
  void onEnable() override;

 private:
  lh::Routine hideLater();
};

}  // namespace lh::drive
