#pragma once
// On the menu map's camera "MenuNavCam": the map is drawn without the driving scene's fog and
// under an ambient light of its own (bcolor), so it reads the same by day and by night; the
// scene's fog and ambient light are put back right after.
#include "platform/core/Component.h"

#include <glm/vec3.hpp>

namespace lh::menus {

class MenuNavigationCamera : public lh::Component {
 public:
  glm::vec3 bcolor{1.0f, 1.0f, 1.0f};  // ambient light while the map is drawn (scene content)
  glm::vec3 acolor{0.0f};              // the scene's ambient light, remembered before drawing

  void onPreRender(lh::Camera& camera) override;
  void onPostRender(lh::Camera& camera) override;

 private:
  bool fog_ = false;
  glm::vec3 ground_{0.0f};
};

}  // namespace lh::menus
