#pragma once
// The one-time warning after the first introduction: its "Close" button hides it again.
#include "platform/core/Component.h"

namespace lh::drive {

class WarningPanel : public lh::Component {
 public:
  void awake() override;
};

}  // namespace lh::drive
