/*
 * Passes a click on a Button to the dashboard as a named action.
 */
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
  // The action name is read at the click, not here, so a later change to it still counts. With no
  // scene, dashboard or DashboardButtons the click does nothing.
  clickable->onClick.addListener(*this, [this] {
    lh::Scene* scene = gameObject().scene();
    lh::GameObject* dashboard = scene ? scene->find("UI/DashBoard") : nullptr;
    if (auto* buttons = dashboard ? dashboard->getComponent<DashboardButtons>() : nullptr)
      buttons->OnClick(button);
  });
}

}  // namespace lh::truck
