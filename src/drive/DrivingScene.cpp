/*
 * Changes scene objects looked up by path at the moment of each call, so nothing is cached and a
 * replaced object is picked up by the next call. The text, fill, visibility and arrow helpers do
 * nothing when their object is missing, and firstSharedMaterial answers with an empty handle. The
 * exception is setSunShadows, which throws, so its caller has to be ready to catch.
 */
#include "drive/DrivingScene.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Behaviours.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lh::drive {

void setText(const std::string& path, const std::string& text) {
  if (auto* label = componentAt<lh::Text>(path)) label->text = text;
}

void setFill(const std::string& path, float amount) {
  if (auto* image = componentAt<lh::UiImage>(path)) image->fillAmount = amount;
}

void setShown(const std::string& path, bool shown) {
  if (lh::GameObject* object = lh::find(path)) object->setActive(shown);
}

void setShownAt(lh::GameObject* root, const std::string& path, bool shown) {
  if (lh::GameObject* object = root ? root->find(path) : nullptr) object->setActive(shown);
}

// The look and follow components are added once and then reused, so a later call redirects the
// same arrow instead of stacking a second pair on it.
void pointGuideArrow(lh::GameObject& target, lh::GameObject* follow) {
  lh::GameObject* arrow = lh::find("Truck/Arrow");
  if (!arrow) return;
  auto* look = arrow->getComponent<lh::LookAtTarget>();
  if (!look) look = &arrow->addComponent<lh::LookAtTarget>();
  look->target = &target;
  auto* chase = arrow->getComponent<lh::FollowTarget>();
  if (!chase) chase = &arrow->addComponent<lh::FollowTarget>();
  chase->target = follow;
  arrow->setActive(true);
}

void teleport(lh::GameObject& object, glm::vec3 position, const glm::quat& rotation) {
  // The transform is the truth: the physics glue carries a moved transform into the body.
  object.transform().setPositionAndRotation(position, rotation);
}

lh::MaterialHandle firstSharedMaterial(const lh::GameObject* object) {
  const lh::MeshRenderer* renderer = object ? object->getComponent<lh::MeshRenderer>() : nullptr;
  return renderer ? renderer->sharedMaterial() : lh::MaterialHandle{};
}

// Throws when the sky or its sun light is missing; Init::LoadSettings runs it inside attempt so
// that the remaining settings still apply.
void setSunShadows(lh::SkyCycle* sky, bool on) {
  if (!sky) throw std::runtime_error("no sky");
  lh::Light* sun = sky->sunLight();
  if (!sun) throw std::runtime_error("the sky has no sun light");
  sun->shadows = on ? lh::ShadowMode::Hard : lh::ShadowMode::Off;
}

void setMasterVolume(float volume) { lh::AudioListener::volume(volume); }

void applyQualitySet(const std::string& set) {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (!system) return;
  // Any name other than the high and medium sets, a misspelt one included, ends at level 1.
  const int level = set == "QualityHigh" ? 5 : set == "QualityMedium" ? 3 : 1;
  system->renderer().setQuality(lh::qualityLevelSettings(level));
}

}  // namespace lh::drive
