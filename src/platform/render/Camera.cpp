/*
 * Copies a component's fields and its object's pose into a camera kept by the renderer, and draws
 * through that one. syncTo does the copying and creates the renderer's camera when handle_ finds
 * none. render and renderToCubemap enlist the camera and sync the system before they use handle_.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"

namespace lh {

Camera::~Camera() { release(); }

Camera* Camera::main() {
  for (GameObject* object : Engine::instance().scene().findGameObjectsWithTag("MainCamera")) {
    if (Camera* camera = object->getComponent<Camera>(); camera && camera->isActiveAndEnabled())
      return camera;
  }
  return nullptr;
}

// Works from a description built on the spot, so it needs no handle and no sync. With a full rect
// on a 1280x720 screen, a point straight ahead has ndc (0, 0) and lands at (640, 360).
glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
  CameraDesc desc;
  desc.position = transform().position();
  desc.rotation = transform().rotation();
  desc.fieldOfView = fieldOfView;
  desc.nearClip = nearClipPlane;
  desc.farClip = farClipPlane;
  desc.orthographic = orthographic;
  desc.orthographicSize = orthographicSize;
  const glm::vec2 screen(float(Screen::width()) * rect.z, float(Screen::height()) * rect.w);
  const glm::vec4 view = Renderer::viewMatrix(desc) * glm::vec4(world, 1.0f);
  const glm::vec4 clip = Renderer::projectionMatrix(desc, screen.x / screen.y) * view;
  // Under perspective, w is near zero for points level with the camera; they are put at the middle
  // of the rect instead of being divided by it.
  const glm::vec2 ndc = std::abs(clip.w) > 1e-6f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
  const glm::vec2 origin(float(Screen::width()) * rect.x, float(Screen::height()) * rect.y);
  return {origin + (ndc * 0.5f + 0.5f) * screen,
          glm::dot(world - desc.position, transform().forward())};
}

bool Camera::render() {
  RenderSystem* system = RenderSystem::current();
  if (!system) return false;
  RenderSystem::enlist(system->cameras_, this);
  system->sync();  // the picture must show this moment, not the last frame's poses
  return system->renderer().renderCamera(handle_);
}

int Camera::renderToCubemap(TextureHandle cubeMap, int faceMask) {
  RenderSystem* system = RenderSystem::current();
  if (!system) return 0;
  RenderSystem::enlist(system->cameras_, this);
  system->sync();
  return system->renderer().renderToCubeMap(handle_, cubeMap, faceMask);
}

void Camera::awake() {
  if (RenderSystem* system = RenderSystem::current()) RenderSystem::enlist(system->cameras_, this);
}

void Camera::onDestroy() { release(); }

// Reached from onDestroy and again from the destructor; clearing handle_ leaves the second call an
// empty handle.
void Camera::release() {
  RenderSystem* system = RenderSystem::current();
  if (!system) return;
  RenderSystem::delist(system->cameras_, this);
  system->renderer().destroyCamera(handle_);
  handle_ = {};
}

void Camera::callHooks(bool before) {
  // A hook may add or remove components: walk a copy of the list.
  std::vector<Component*> components;
  for (const auto& component : gameObject().components()) components.push_back(component.get());
  for (Component* component : components) {
    if (!component->isActiveAndEnabled()) continue;
    if (before) {
      component->onPreRender(*this);
    } else {
      component->onPostRender(*this);
    }
  }
}

void Camera::syncTo(Renderer& renderer) {
  // Points at the renderer's own description, so the assignments below change that camera in
  // place.
  CameraDesc* desc = renderer.camera(handle_);
  if (!desc) {
    CameraDesc fresh;
    // Both hooks capture this, so the renderer's camera must not outlive the component; release
    // destroys it.
    fresh.beforeRender = [this] { callHooks(true); };
    fresh.afterRender = [this] { callHooks(false); };
    handle_ = renderer.createCamera(fresh);
    desc = renderer.camera(handle_);
  }
  desc->position = transform().position();
  desc->rotation = transform().rotation();
  desc->fieldOfView = fieldOfView;
  desc->nearClip = nearClipPlane;
  desc->farClip = farClipPlane;
  desc->orthographic = orthographic;
  desc->orthographicSize = orthographicSize;
  desc->cullingMask = cullingMask;
  desc->clear = clearFlags;
  desc->clearColor = backgroundColor;
  desc->viewport = rect;
  // The cast drops the fraction: depths 0.2 and 0.7 both become 0.
  desc->depth = static_cast<int>(depth);
  desc->target = targetTexture;
  desc->shadows = shadows;
  desc->renderEveryFrame = isActiveAndEnabled();
  PostEffects* post = gameObject().getComponent<PostEffects>();
  // Assigned on each sync, so removing or disabling the PostEffects component brings the defaults
  // back.
  desc->post = post && post->isActiveAndEnabled() ? post->settings : PostEffectsDesc{};
}

}  // namespace lh
