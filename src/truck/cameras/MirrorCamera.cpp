#include "truck/cameras/MirrorCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace lh::truck {

void MirrorCamera::awake() {
  cam = gameObject().getComponent<lh::Camera>();
  if (!cam) return;
  // The loop sets the rate; a camera that also drew every frame would cost a picture a frame.
  cam->enabled(false);
  // The menu map and the route line are for the map cameras only.
  cam->cullingMask &= ~lh::layers::maskOf({"MenuMap", "NavPath"});
  if (!glass) {
    lh::GameObject* holder = gameObject().parent();
    lh::GameObject* glassObject = holder ? holder->find("Glass") : nullptr;
    glass = glassObject ? glassObject->getComponent<lh::MeshRenderer>() : nullptr;
  }
  if (cam->targetTexture.isNull()) makePicture();
}

void MirrorCamera::onEnable() {
  stopAllRoutines();
  startRoutine(renderLoop(), "MirrorRender");
}

void MirrorCamera::onDisable() { stopAllRoutines(); }

void MirrorCamera::onDestroy() {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (system && !ownPicture_.isNull()) system->renderer().destroyTexture(ownPicture_);
  if (system && !ownMaterial_.isNull()) system->renderer().destroyMaterial(ownMaterial_);
  ownPicture_ = {};
  ownMaterial_ = {};
}

lh::Routine MirrorCamera::renderLoop() {
  while (true) {
    if (cam) cam->render();
    co_await lh::waitSeconds(shortWait);
  }
}

void MirrorCamera::makePicture() {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (!system) return;
  lh::TextureDesc desc;
  desc.kind = lh::TextureKind::RenderTarget;
  desc.width = pictureSize.x;
  desc.height = pictureSize.y;
  desc.mipmaps = false;
  ownPicture_ = system->renderer().createTexture(desc);
  cam->targetTexture = ownPicture_;
  showOnGlass(ownPicture_);
}

// A mirror shows the camera's picture flipped left to right, and unlit: it is light already.
// Render targets are stored top row first, so the picture is also turned upright here.
void MirrorCamera::showOnGlass(lh::TextureHandle picture) {
  if (!glass) return;
  lh::Renderer& renderer = lh::RenderSystem::current()->renderer();
  lh::MaterialHandle handle = glass->material();
  if (handle.isNull()) {
    handle = ownMaterial_ = renderer.createMaterial({});
    glass->sharedMaterial(handle);
  }
  lh::MaterialDesc* material = renderer.material(handle);
  if (!material) return;
  material->shader = "Unlit";
  material->setColor("_Color", glm::vec4(1));
  material->setTexture("_MainTex", picture);
  material->setColor("_MainTex_ST", {-1, -1, 1, 1});
}

}  // namespace lh::truck
