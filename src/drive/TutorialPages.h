#pragma once
// The first-run guide: pages "Start/Page1", "Start/Page2", ... shown one at a time. Each page's
// "Next" button shows the following page; "Close" on the last page removes the guide and ends the
// first run (FirstRun false).
#include "platform/core/Component.h"

namespace lh::drive {

class TutorialPages : public lh::Component {
 public:
  int page = 1;  // the page shown, from 1

  void awake() override;
  // Shows page `number` and hides the others; past the last page the guide goes, seen.
  void show(int number);

 private:
  int pageCount() const;
};

}  // namespace lh::drive
