/*
 * Helpers that spare the driving views their null checks on buttons and scenes.
 */
#include "truck/cameras/CameraInput.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Selectable.h"

namespace lh::truck {

// Set through the returned reference; CameraAttachTo copies it in Initialize(), so a later change
// does not reach that view.
bool& developmentEnvironment() {
  static bool mouse = false;
  return mouse;
}

bool movedThisFrame(const lh::Touch& touch) { return touch.phase == lh::TouchPhase::Moved; }

bool held(const lh::HoldButton* area) { return area != nullptr && area->isHeld(); }

lh::GameObject* sceneObject(const lh::GameObject& self, std::string_view path) {
  lh::Scene* scene = self.scene();
  return scene ? scene->find(path) : lh::find(path);
}

}  // namespace lh::truck
