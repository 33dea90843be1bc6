#include "drive/DriveLighting.h"

#include "drive/DrivingScene.h"
#include "drive/Init.h"
#include "drive/InitLinks.h"
#include "platform/content/Resources.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"
#include "truck/controls/SteeringWheel.h"
#include "world/WorldBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lh::drive {

namespace {

constexpr float nightExposure = 1.5f;
// The reflections are rendered again once the light has changed this much (in day factor), so
// a truck driving into the night stops mirroring a daylit sky. Dusk costs three or four renders.
constexpr float reflectionRenderStep = 0.25f;

// The colour grading and bloom settings of the resource "PostProfile".
lh::PostEffectsDesc postProfile() {
  std::shared_ptr<const lh::GameObject> profile = lh::resources::load("PostProfile");
  const lh::PostEffects* effects = profile ? profile->getComponent<lh::PostEffects>() : nullptr;
  return effects ? effects->settings : lh::PostEffectsDesc{};
}

void setEmission(lh::MaterialHandle material, glm::vec4 color) {
  lh::Renderer* r = lh::RenderSystem::currentRenderer();
  if (lh::MaterialDesc* desc = r && material ? r->material(material) : nullptr)
    desc->setColor("_EmisColor", color);
}

}  // namespace

void DriveLighting::start() {
  owner_.startRoutine(_UpdateReflectionIntensity(), "_UpdateReflectionIntensity");
  RenderCubeMap();
}

// One face a frame, from the frame after the call: all six at once cost as much as a driving frame
// (on the first frame, before the map regions were hidden, 229 draws and a million triangles),
// which held back the first picture and stalled the drive at each refresh of the light. The
// reflections take the cube map once all its faces show the new light, a tenth of a second on.
void DriveLighting::RenderCubeMap() {
  if (!owner_.truck || !lh::textureResource("Cubemap")) return;
  owner_.stopRoutine("renderCubeMapFaces");  // a capture under way starts again in the newer light
  owner_.startRoutine(renderCubeMapFaces(), "renderCubeMapFaces");
  cubeMapDay_ = owner_.sky ? owner_.sky->dayFactor() : 1.0f;
}

lh::Routine DriveLighting::renderCubeMapFaces() {
  for (int face = 0; face < 6; ++face) {
    co_await lh::nextFrame();
    renderCubeMapFace(face);
  }
  if (lh::Renderer* r = lh::RenderSystem::currentRenderer())
    r->settings().reflectionCubeMap = lh::textureResource("Cubemap");
}

void DriveLighting::renderCubeMapFace(int face) {
  lh::Transform& transform = owner_.transform();
  lh::Camera* camera = owner_.gameObject().getComponent<lh::Camera>();
  const lh::TextureHandle cubeMap = lh::textureResource("Cubemap");
  if (!camera || !owner_.truck || !cubeMap) return;
  const glm::vec3 position = transform.position();
  const std::uint32_t mask = camera->cullingMask;
  const float far = camera->farClipPlane;
  transform.setPosition(owner_.truck->transform().position() + glm::vec3(0, 10, 0));
  camera->farClipPlane = 1500;
  camera->cullingMask = lh::layers::maskOf(
      {"Default", "Road", "PlayerBlock", "World", "Props", "Buildings", "Tree", "FarPlane"});
  camera->renderToCubemap(cubeMap, 1 << face);
  camera->cullingMask = mask;
  camera->farClipPlane = far;
  transform.setPosition(position);
}

lh::Routine DriveLighting::_UpdateReflectionIntensity() {
  while (true) {
    co_await lh::waitSeconds(shortWait);
    UpdateReflectionIntensity();
  }
}

void DriveLighting::UpdateReflectionIntensity() {
  const lh::Ref<lh::SkyCycle>& sky = owner_.sky;
  if (!sky) return;
  const float day = sky->dayFactor();
  if (lh::Renderer* r = lh::RenderSystem::currentRenderer())
    r->settings().reflectionIntensity = std::max(day, 0.25f);
  if (cubeMapDay_ >= 0 && std::abs(day - cubeMapDay_) >= reflectionRenderStep) RenderCubeMap();
  // Street lamps and lit windows come on as dusk falls and go out at dawn.
  if (const world::WorldBuilder* world = world::WorldBuilder::current())
    world->lightTheNight(1.0f - std::clamp((day - 0.15f) / 0.45f, 0.0f, 1.0f));
  if (isInterior) {
    const glm::vec4 glow = sky->fogColor() + glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
    setEmission(owner_.interior, glow);
    setEmission(owner_.wheel, glow);
  }
  if (isColorGradingOn && !(daySet && nightSet) && day != lerp) {
    const float e = nightExposure - nightExposure * day;
    if (e >= nightExposure) {
      exposure = nightExposure;
      nightSet = true;
    } else if (e <= 0.01f) {
      exposure = 0;
      daySet = true;
    } else {
      exposure = e;
    }
    if (behaviour) behaviour->settings.postExposure = exposure;
  }
  lerp = day;
  lh::Light* sun = sky->sunLight();
  if (!sky->isNight() && !isEnabled) {
    if (sun) sun->enabled(true);
    isEnabled = true;
    if (isBloomOn && behaviour) behaviour->settings.bloom = true;
    nightSet = false;
  } else if (sky->isNight() && isEnabled) {
    if (sun) sun->enabled(false);
    isEnabled = false;
    if (isBloomOn && behaviour) behaviour->settings.bloom = false;
    daySet = false;
  }
}

void DriveLighting::_setPostEffects() {
  const lh::Ref<lh::SkyCycle>& sky = owner_.sky;
  lh::GameObject& camera = owner_.gameObject();
  isColorGradingOn = state::Prefs::ColorGrading();
  isBloomOn = state::Prefs::Bloom();
  const bool night = sky && sky->isNight();
  if (isColorGradingOn || isBloomOn) {
    lh::PostEffects* effects = camera.getComponent<lh::PostEffects>();
    if (!effects) effects = &camera.addComponent<lh::PostEffects>();
    behaviour = effects;
    lh::PostEffectsDesc cgm = postProfile();
    cgm.bloom = night ? false : isBloomOn;
    exposure = night ? nightExposure : 0;
    cgm.colorGrading = isColorGradingOn;
    if (isColorGradingOn) cgm.postExposure = exposure;
    if (sky) sky->highDynamicRange = isColorGradingOn;
    effects->settings = cgm;
  } else if (lh::PostEffects* effects = camera.getComponent<lh::PostEffects>()) {
    lh::destroy(*effects);
    behaviour = nullptr;
  }
  if (sky && sky->isDay()) {
    exposure = 0;
    daySet = true;
  } else {
    exposure = nightExposure;
    nightSet = true;
  }
}

void DriveLighting::SetResolution(float res) {
  int w = int(float(state::PlainKeys::ScreenWidth.get()) / res);
  int h = int(float(state::PlainKeys::ScreenHeight.get()) / res);
  if (h > w) std::swap(w, h);
  state::Prefs::Resolution(res);
  // The picture is rendered at w x h and scaled up to the screen: the knob for slow phones.
  if (lh::Renderer* r = lh::RenderSystem::currentRenderer();
      r && state::PlainKeys::ScreenWidth.get() > 0) {
    r->setRenderScale(float(w) / float(std::max(state::PlainKeys::ScreenWidth.get(),
                                                state::PlainKeys::ScreenHeight.get())));
  }
  InitLinks::current().scaleOrbitSpeeds(res);
  if (lh::find("UI/Controls")) {
    if (auto* wheel =
            componentAt<truck::SteeringWheel>("UI/Controls/SteeeringWheel/Steering Wheel"))
      wheel->SetChanges();
  }
}

}  // namespace lh::drive
