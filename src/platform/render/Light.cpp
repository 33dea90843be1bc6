/*
 * Mirrors a light component into the renderer. The light enlists with the current RenderSystem on
 * awake; syncTo then writes it either to the one shared sun or to a projector of its own, and
 * release delists it and destroys that projector. The sunTaken flag passes from light to light, so
 * call order decides which becomes the sun.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace lh {

Light::~Light() { release(); }

void Light::awake() {
  if (RenderSystem* system = RenderSystem::current()) RenderSystem::enlist(system->lights_, this);
}

void Light::onDestroy() { release(); }

void Light::release() {
  RenderSystem* system = RenderSystem::current();
  if (!system) return;
  RenderSystem::delist(system->lights_, this);
  system->renderer().destroyProjector(projector_);
  projector_ = {};
}

void Light::syncTo(Renderer& renderer, bool& sunTaken) {
  bool shown = isActiveAndEnabled();
  if (type == LightType::Directional) {
    renderer.destroyProjector(projector_);  // the type may have changed
    projector_ = {};
    // A hidden light returns before setting the flag, so a later shown one can still be the sun.
    if (!shown || sunTaken) return;
    sunTaken = true;
    SunDesc& sun = renderer.sun();
    sun.enabled = true;
    sun.direction = transform().forward();
    sun.color = color;
    sun.intensity = intensity;
    sun.shadows = shadows;
    sun.shadowStrength = shadowStrength;
    return;
  }
  ProjectorDesc* projector = renderer.projector(projector_);
  if (!projector) {
    projector_ = renderer.createProjector({});
    projector = renderer.projector(projector_);
  }
  *projector = {shown,    transform().position(), transform().forward(), spotAngle, range, color,
                intensity};
}

}  // namespace lh
