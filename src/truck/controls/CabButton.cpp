#include "truck/controls/CabButton.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Selectable.h"
#include "truck/controls/DashboardButtons.h"

namespace lh::truck {

void CabButton::awake() {
  auto* clickable = gameObject().getComponent<lh::Button>();
  if (!clickable) return;
  listener_ = clickable->onClick.addListener([this] {
    lh::Scene* scene = gameObject().scene();
    lh::GameObject* dashboard = scene ? scene->find("UI/DashBoard") : nullptr;
    if (auto* buttons = dashboard ? dashboard->getComponent<DashboardButtons>() : nullptr)
      buttons->OnClick(button);
  });
}

void CabButton::onDestroy() {
  if (auto* clickable = gameObject().getComponent<lh::Button>(); clickable && listener_) {
    clickable->onClick.removeListener(listener_);
  }
}

}  // namespace lh::truck
