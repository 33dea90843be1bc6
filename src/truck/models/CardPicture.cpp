/*
 * Builds a temporary stage in the running scene, loads one model under it, measures the model's
 * drawn box, aims a camera at the box's centre and renders once into a new texture. The model and
 * the camera are created under the stage object, so destroying the stage clears up both on success
 * and on a failed load. The texture is created only after the model has loaded, so the early
 * returns have none to release.
 */
#include "truck/models/CardPicture.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace lh::truck {

namespace {

// Far below the road world, so neither the world nor its cameras meet the card's model.
constexpr glm::vec3 kStage{0.0f, -5000.0f, 0.0f};

struct Bounds {
  // Starts inside out, so the first corner measured replaces both ends.
  glm::vec3 min{1e9f}, max{-1e9f};
};

Bounds drawnBounds(lh::Renderer& renderer, const lh::GameObject& root) {
  Bounds b;
  for (lh::MeshRenderer* r : root.getComponentsInChildren<lh::MeshRenderer>()) {
    const lh::Aabb* local = renderer.meshBounds(r->mesh);
    if (!local) continue;
    const glm::mat4 world = r->gameObject().transform().localToWorldMatrix();
    // The bits of i pick the corner: 5 (binary 101) takes max x, min y, max z. All eight are
    // transformed because a rotated part can have its world extreme at any of them.
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner{i & 1 ? local->max.x : local->min.x,
                             i & 2 ? local->max.y : local->min.y,
                             i & 4 ? local->max.z : local->min.z};
      const glm::vec3 p(world * glm::vec4(corner, 1.0f));
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
  }
  return b;
}

}  // namespace

lh::TextureHandle renderCardPicture(const std::string& resource, glm::ivec2 size) {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (!system) return {};
  lh::Scene& scene = lh::Engine::instance().scene();
  lh::GameObject& stage = scene.createObject("CardStage");
  stage.transform().setPosition(kStage);
  lh::GameObject* model = lh::resources::instantiate(resource, &stage);
  if (!model) {
    lh::destroy(stage);
    return {};
  }
  // The shadow blob and the hidden lamps stay out of the picture.
  if (lh::GameObject* shadow = model->find("Chassis/Shadow")) shadow->setActive(false);
  lh::Renderer& renderer = system->renderer();
  lh::TextureDesc desc;
  desc.kind = lh::TextureKind::RenderTarget;
  desc.width = size.x;
  desc.height = size.y;
  desc.mipmaps = false;
  const lh::TextureHandle texture = renderer.createTexture(desc);

  // Frame the model from the front left and a little above, the way a brochure shows a truck.
  const Bounds b = drawnBounds(renderer, *model);
  const glm::vec3 centre = (b.min + b.max) * 0.5f;
  const float radius = std::max(0.5f * glm::length(b.max - b.min), 1.0f);
  const float fov = 30.0f;
  const glm::vec3 direction = glm::normalize(glm::vec3(-0.75f, 0.35f, 1.0f));
  // A box of 2.5 x 4 x 6 has a half diagonal of about 3.82, which gives 3.82 / tan(15°) = 14.2,
  // and 0.85 brings the eye in to about 12.1. The far plane below grows with the same radius, here
  // to about 50.5.
  const glm::vec3 eye = centre + direction * (radius / std::tan(glm::radians(fov * 0.5f)) * 0.85f);
  lh::GameObject& eyeObject = scene.createObject("CardCamera", &stage);
  eyeObject.transform().setPosition(eye);
  eyeObject.transform().setRotation(
      glm::quatLookAtLH(glm::normalize(centre - eye), glm::vec3(0, 1, 0)));
  lh::Camera& camera = eyeObject.addComponent<lh::Camera>();
  camera.enabled(false);  // drawn once, below
  camera.fieldOfView = fov;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = radius * 8.0f + 20.0f;
  camera.clearFlags = lh::ClearMode::Color;
  camera.backgroundColor = {0.86f, 0.89f, 0.92f, 1.0f};
  camera.targetTexture = texture;
  camera.shadows = false;
  camera.render();
  lh::destroy(stage);
  return texture;
}

}  // namespace lh::truck
