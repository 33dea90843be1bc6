#pragma once
// On a trailer's coupling zone "ConnectZone": while the truck's collider named "ConnectCollider"
// (flat on its fifth wheel) is inside, the couple button "UI/Controls/ConnectTrailer" shows.
// Coupling is the button's action, which hides it again.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh::jobs {

class ConnectCollider : public lh::Component {
 public:
  lh::Ref<lh::GameObject> connectTrailerButton;  // found on the first frame

  void start() override;
  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;

 private:
  void showButton(const lh::Collider& other, bool shown);
};

}  // namespace lh::jobs
