/*
 * Drags and zooms only change yaw, pitch and distance; once a frame, late, the camera is placed
 * from those values. Its render target is made on waking and released on destruction, and the
 * studio light exists just between the two render callbacks.
 */
#include "garage/PreviewCamera.h"

#include "garage/StudioLight.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace lh::garage {

void PreviewCamera::awake() {
  lh::Renderer* device = lh::RenderSystem::currentRenderer();
  auto* camera = gameObject().getComponent<lh::Camera>();
  if (!device || !camera) return;
  lh::TextureDesc desc;
  desc.kind = lh::TextureKind::RenderTarget;
  desc.width = pictureSize.x;
  desc.height = pictureSize.y;
  desc.mipmaps = false;
  picture_ = device->createTexture(desc);
  camera->targetTexture = picture_;
}

void PreviewCamera::onDestroy() {
  if (lh::Renderer* device = lh::RenderSystem::currentRenderer(); device && picture_)
    device->destroyTexture(picture_);
  // Cleared even without a renderer, so picture() no longer hands out the old handle.
  picture_ = {};
}

// Yaw may run on freely, but pitch is held in its limits. With the defaults, 10 pixels right and
// 10 up add 3 degrees of yaw and take pitch from 14 to 11.
void PreviewCamera::orbitBy(glm::vec2 pixels) {
  yaw += pixels.x * degreesPerPixel;
  pitch = std::clamp(pitch - pixels.y * degreesPerPixel, minPitch, maxPitch);
  sinceTouch_ = 0.0f;
}

void PreviewCamera::zoomBy(float metres) {
  distance = std::clamp(distance - metres, minDistance, maxDistance);
  sinceTouch_ = 0.0f;
}

void PreviewCamera::lateUpdate() {
  const float dt = lh::Time::unscaledDeltaTime();
  sinceTouch_ += dt;
  // The touch timer starts at a huge value, so the turntable runs from the first frame instead of
  // waiting out `idleAfter`.
  if (sinceTouch_ > idleAfter) yaw += idleTurn * dt;
  place();
}

void PreviewCamera::place() {
  if (!target) return;
  const lh::Transform& truck = target->transform();
  const glm::vec3 centre = truck.transformPoint(lookAt);
  // Only the heading is used, so a tilted truck does not tilt the orbit.
  const float truckYaw = lh::math::toEuler(truck.rotation()).y;
  // The view starts in front of the truck (its +z) and circles it.
  const glm::quat around = lh::math::fromEuler({pitch, truckYaw + 180.0f + yaw, 0.0f});
  // With all angles 0 and a distance of 15, the half turn points the view along -z, and the eye
  // lands 15 m out on the truck's +z side.
  const glm::vec3 eye = centre - around * glm::vec3(0.0f, 0.0f, distance);
  gameObject().transform().setPositionAndRotation(
      eye, glm::quatLookAtLH(glm::normalize(centre - eye), glm::vec3(0, 1, 0)));
}

// A studio light over the viewer's shoulder, for this camera's picture only.
void PreviewCamera::onPreRender(lh::Camera&) {
  const lh::Transform& self = gameObject().transform();
  const glm::vec3 forward = self.rotation() * glm::vec3(0, 0, 1);
  const glm::vec3 right = self.rotation() * glm::vec3(1, 0, 0);
  // The vector points ahead, to the left and down as the camera sees it, and is rebuilt for each
  // render because the camera moves.
  studio_.emplace(forward * 0.55f - right * 0.35f + glm::vec3(0, -0.75f, 0));
}

void PreviewCamera::onPostRender(lh::Camera&) { studio_.reset(); }

}  // namespace lh::garage
