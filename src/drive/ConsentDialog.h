#pragma once
// The first-run question about sponsor clips: it offers itself to the local consent service as
// its dialog, shows its child "Panel" when asked, and hides it again with the player's answer
// from the panel's "Accept" or "Decline" button. It sits on a shown object so it is there to be
// asked before the question comes up.
#include "platform/core/Component.h"

#include <functional>

namespace lh::drive {

class ConsentDialog : public lh::Component {
 public:
  void awake() override;
  void onDestroy() override;

 private:
  void ask(std::function<void(bool)> answer);
  void reply(bool granted);
  lh::GameObject* panel() const;
  std::function<void(bool)> answer_;
};

}  // namespace lh::drive
