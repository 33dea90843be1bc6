/*
 * Helpers for finding the truck and trailer, switching objects and sounds, tinting, and placing
 * widgets. Most take pointers that may be null and then do nothing or return a fallback, so
 * callers can chain lookups without testing each step. The two widgetPosition functions work with
 * the UI layout, which writes a laid-out widget's local position itself.
 */
#include "truck/controls/ControlParts.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"

namespace lh::truck {

// With several vehicles that have AIController off, the first in the scene's search order wins.
lh::VehicleController* findPlayerVehicle(const lh::Scene& scene) {
  for (lh::VehicleController* vehicle : scene.findObjectsOfType<lh::VehicleController>()) {
    if (!vehicle->AIController) return vehicle;
  }
  return nullptr;
}

lh::GameObject* coupledTrailer(const lh::Scene& scene) {
  lh::GameObject* trailer = scene.findWithTag("Trailer");
  return trailer && state::Prefs::IsTrailerContacted() ? trailer : nullptr;
}

void setShown(lh::GameObject* object, bool shown) {
  // An object already in the wanted state is left alone, so calling this repeatedly does not
  // switch it again.
  if (object && object->activeSelf() != shown) object->setActive(shown);
}

void setShown(lh::GameObject* root, std::string_view path, bool shown) {
  if (root) setShown(root->find(path), shown);
}

lh::AudioSource* soundAt(lh::GameObject* root, std::string_view path) {
  lh::GameObject* holder = root ? root->find(path) : nullptr;
  return holder ? holder->getComponent<lh::AudioSource>() : nullptr;
}

// The object is shown before the test because a hidden one is not active. A source that is
// disabled, or sits under a hidden parent, still fails the test and is not played.
void showAndPlay(lh::AudioSource* source) {
  if (!source) return;
  setShown(&source->gameObject(), true);
  if (source->isActiveAndEnabled()) source->play();
}

void stopAndHide(lh::AudioSource* source) {
  if (!source) return;
  source->stop();
  setShown(&source->gameObject(), false);
}

void setColor(lh::UiImage* image, glm::vec4 color) {
  if (image) image->color = color;
}

glm::vec4 materialColor(lh::MaterialHandle material) {
  lh::RenderSystem* system = lh::RenderSystem::current();
  const lh::MaterialDesc* desc =
      system && material ? system->renderer().material(material) : nullptr;
  return desc ? desc->color("_Color") : glm::vec4(1.0f);
}

void setMaterialColor(lh::MaterialHandle material, glm::vec4 color) {
  lh::RenderSystem* system = lh::RenderSystem::current();
  lh::MaterialDesc* desc = system && material ? system->renderer().material(material) : nullptr;
  if (desc) desc->setColor("_Color", color);
}

// Layout runs only when the rect has not been laid out yet; a widget without a rect just gives its
// transform's position.
glm::vec3 widgetPosition(lh::GameObject& widget) {
  const lh::RectTransform* rect = widget.getComponent<lh::RectTransform>();
  if (rect && !rect->laidOut()) {
    if (lh::UiSystem* ui = lh::UiSystem::current()) ui->layout();
  }
  return widget.transform().localPosition();
}

void widgetPosition(lh::GameObject& widget, glm::vec3 local) {
  lh::RectTransform* rect = widget.getComponent<lh::RectTransform>();
  if (rect && rect->laidOut()) {
    // The layout owns the local position: move the anchored position by the same amount so
    // the next layout lands where asked.
    const glm::vec3 now = widget.transform().localPosition();
    // With the widget at x 100, asked for x 130 and anchored at 20, the anchor becomes 50.
    rect->anchoredPosition += glm::vec2(local - now);
  }
  widget.transform().setLocalPosition(local);
}

// From 10 toward 20 with t 0.25 this gives 12.5; a t of 3 counts as 1 and lands on 20 without
// overshooting.
float approach(float value, float target, float t) {
  return value + (target - value) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace lh::truck
