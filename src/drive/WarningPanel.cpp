#include "drive/WarningPanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"

namespace lh::drive {

void WarningPanel::awake() {
  lh::GameObject* close = gameObject().find("Close");
  auto* button = close ? close->getComponent<lh::Button>() : nullptr;
  if (!button) return;
  button->onClick.removeAllListeners();
  button->onClick.addListener(*this, [this] { gameObject().setActive(false); });
}

}  // namespace lh::drive
