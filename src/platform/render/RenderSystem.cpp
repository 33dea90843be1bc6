/*
 * Keeps one process-wide pointer to the live render system and, each frame, pushes the state of
 * the listed lights, mesh renderers and cameras into the renderer before it draws. Components
 * enter and leave the lists through enlist and delist, and the loops skip entries whose component
 * is gone. Private material copies are collected here and destroyed on a scene unload. The
 * registration at the end ties component fields to the names that content uses.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FogSettings.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"

namespace lh {

namespace {
RenderSystem* currentSystem = nullptr;
}  // namespace

RenderSystem::RenderSystem(Renderer& renderer, std::function<glm::ivec2()> drawableSize)
    : renderer_(renderer), drawableSize_(std::move(drawableSize)) {
  if (currentSystem) log::warning("RenderSystem: a second render system replaces the first");
  currentSystem = this;
  Engine::instance().addSystem(*this);
}

RenderSystem::~RenderSystem() {
  Engine::instance().removeSystem(*this);
  // Components that outlive the system keep stale handles, which read as null: harmless.
  for (Ref<MeshRenderer>& meshRenderer : meshRenderers_) {
    if (meshRenderer) meshRenderer->item_ = {};
  }
  for (Ref<Camera>& camera : cameras_) {
    if (camera) camera->handle_ = {};
  }
  for (Ref<Light>& light : lights_) {
    if (light) light->projector_ = {};
  }
  // Only the current system resets the pointer, so destroying a replaced one leaves its successor
  // in place.
  if (currentSystem == this) currentSystem = nullptr;
  // The cached handles belong to this renderer; kept, they would be handed out again under the
  // next one.
  clearRenderContent();
}

RenderSystem* RenderSystem::current() { return currentSystem; }

Renderer* RenderSystem::currentRenderer() {
  return currentSystem ? &currentSystem->renderer() : nullptr;
}

void RenderSystem::sync() {
  // Lights first: several directional lights may be listed, and the first shown one is the sun.
  bool sunTaken = false;
  bool anyDirectional = false;
  for (Ref<Light>& light : lights_) {
    if (!light) continue;
    anyDirectional |= light->type == LightType::Directional;
    // sunTaken carries over from light to light, so list order decides which shown directional
    // light becomes the sun.
    light->syncTo(renderer_, sunTaken);
  }
  // With directional lights listed but none taken as the sun, for example a single hidden one, the
  // sun goes out. With none listed, the sun's settings stay as they were.
  if (anyDirectional && !sunTaken) renderer_.sun().enabled = false;
  for (Ref<MeshRenderer>& meshRenderer : meshRenderers_) {
    if (meshRenderer) meshRenderer->syncTo(renderer_);
  }
  for (Ref<Camera>& camera : cameras_) {
    if (camera) camera->syncTo(renderer_);
  }
}

void RenderSystem::render() {
  sync();
  // Without a size callback the frame is 1280x720.
  renderer_.renderFrame(drawableSize_ ? drawableSize_() : glm::ivec2(1280, 720));
}

void RenderSystem::sceneUnloading(Scene&) {
  for (MaterialHandle material : privateMaterials_) renderer_.destroyMaterial(material);
  // Emptied so that the next unload does not destroy the same handles again.
  privateMaterials_.clear();
}

MaterialHandle RenderSystem::makePrivateCopy(MaterialHandle source) {
  MaterialHandle copy = renderer_.copyMaterial(source);
  // A null copy is not recorded, but the caller still receives it and must check.
  if (copy) privateMaterials_.push_back(copy);
  return copy;
}

// ---- loading and copying
// -------------------------------------------------------------------------

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PostEffectsDesc, colorGrading, postExposure,
                                                contrast, saturation, colorFilter, tonemapping,
                                                bloom, bloomThreshold, bloomIntensity)

void registerRenderComponents(ComponentRegistry& registry) {
  // The strings are the keys content is read by, so renaming one breaks existing files.
  registry.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("sharedMaterials", &MeshRenderer::sharedMaterials)
      .field("castShadows", &MeshRenderer::castShadows);
  registry.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("cullingMask", &Camera::cullingMask)
      .field("clearFlags", &Camera::clearFlags)
      .field("backgroundColor", &Camera::backgroundColor)
      .field("rect", &Camera::rect)
      .field("depth", &Camera::depth)
      .field("targetTexture", &Camera::targetTexture)
      .field("shadows", &Camera::shadows);
  registry.add<Light>("Light")
      .field("type", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("shadows", &Light::shadows)
      .field("shadowStrength", &Light::shadowStrength)
      .field("range", &Light::range)
      .field("spotAngle", &Light::spotAngle);
  // Read through the JSON macro above: a key missing from the settings takes its PostEffectsDesc
  // default.
  registry.add<PostEffects>("PostEffects").field("settings", &PostEffects::settings);
  registry.add<FogSettings>("FogSettings")
      .field("fog", &FogSettings::fog)
      .field("fogStart", &FogSettings::fogStart)
      .field("fogEnd", &FogSettings::fogEnd);
}

}  // namespace lh
