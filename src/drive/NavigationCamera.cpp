/*
 * Draws the minimap from a camera that trails the truck. At start it makes one square texture,
 * which the camera draws into and the map image displays, then begins an endless routine. Each
 * round moves the camera and the arrow first and draws afterwards, so the picture shows the latest
 * position.
 */
#include "drive/NavigationCamera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

namespace lh::drive {

void NavigationCamera::start() {
  cam = gameObject().getComponent<lh::Camera>();
  makePicture();
  startRoutine(renderLoop(), "Render");
}

// Without a render system or camera no texture is made and picture_ stays null, which onDestroy
// checks before freeing it.
void NavigationCamera::makePicture() {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (!system || !cam) return;
  lh::TextureDesc desc;
  desc.kind = lh::TextureKind::RenderTarget;
  desc.width = desc.height = kPictureSize;
  desc.mipmaps = false;
  picture_ = system->renderer().createTexture(desc);
  cam->targetTexture = picture_;
  lh::GameObject* minimap = lh::find("UI/NavMask/Masked/Map");
  if (auto* image = minimap ? minimap->getComponent<lh::RawImage>() : nullptr)
    image->texture = picture_;
}

void NavigationCamera::onDestroy() {
  if (lh::RenderSystem* system = lh::RenderSystem::current(); system && !picture_.isNull())
    system->renderer().destroyTexture(picture_);
}

lh::Routine NavigationCamera::renderLoop() {
  while (true) {
    follow();
    if (cam && target) cam->render();
    co_await lh::waitSeconds(shortWait);
  }
}

void NavigationCamera::follow() {
  // The truck changes in the garage: look for the driven one whenever it is gone.
  if (!target) {
    auto* truck = lh::Engine::instance().scene().findObjectOfType<lh::VehicleController>();
    target = truck ? &truck->gameObject() : nullptr;
  }
  if (!target) return;
  const lh::Transform& truck = target->transform();
  const float truckYaw = truck.eulerAngles().y;
  const float yaw = transform().eulerAngles().y;
  // The camera's own yaw, left by the last lookAt, moves a share of the way to the truck's. A 0.02
  // s frame gives 0.3, so a 90 degree gap closes by 27. The clamp stops frames over 1/15 s from
  // overshooting.
  currentRotationAngle =
      lh::math::lerpAngle(yaw, truckYaw, lh::math::clamp01(lh::Time::deltaTime() * kTurnRate));
  const glm::vec3 back =
      lh::math::fromEuler(0, currentRotationAngle, 0) * glm::vec3(0, 0, distance);
  // The vector points forward and is subtracted: at yaw 0 the camera stands 80 behind and 70
  // above.
  transform().setPosition(truck.position() + glm::vec3(0, height, 0) - back);
  transform().lookAt(truck.position());
  if (arrow) {
    arrow->transform().setPosition(truck.position() + glm::vec3(0, 1.0f, 0));
    // Takes the yaw alone, so the arrow stays flat on slopes.
    arrow->transform().setEulerAngles({0.0f, truckYaw, 0.0f});
  }
}

}  // namespace lh::drive
