#pragma once
// On each of the cab's mirror cameras: renders the camera once every 0.05 s of game time while
// the mirror is shown, so the mirrors cost twenty pictures a second whatever the frame rate and
// none while the game is paused. The camera's own per-frame rendering is switched off.
//
// A camera without a render target gets a picture of its own, shown on the mirror glass: the
// "Glass" next to the camera unless `glass` names another renderer.
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

namespace lh {
class Camera;
class MeshRenderer;
}  // namespace lh

namespace lh::truck {

class MirrorCamera : public lh::Component {
 public:
  lh::Ref<lh::Camera> cam;  // the camera on the same object
  float shortWait = 0.05f;  // seconds of game time between two pictures
  lh::Ref<lh::MeshRenderer> glass;
  glm::ivec2 pictureSize{128, 512};  // pixels of the picture made when the camera has none

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  lh::Routine renderLoop();
  void makePicture();
  void showOnGlass(lh::TextureHandle picture);

  lh::TextureHandle ownPicture_;
  lh::MaterialHandle ownMaterial_;  // only when the glass had no material at all
};

}  // namespace lh::truck
