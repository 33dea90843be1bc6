#pragma once
// Two small behaviours every scene may use: follow another object's position, and keep turned
// towards another object. Both do their work in lateUpdate, after everything has moved.
// registerBehaviourComponents also registers the SweepAnimator (SweepAnimator.h).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/vec3.hpp>

namespace lh {

class FollowTarget : public Component {
 public:
  Ref<GameObject> target;
  glm::vec3 offset{0.0f};  // in world axes, added to the target's position
  void lateUpdate() override;
};

class LookAtTarget : public Component {
 public:
  Ref<GameObject> target;
  // Turns about the vertical only: a pointer above a vehicle stays level instead of dipping
  // towards a target on the ground ahead.
  bool upright = false;
  void lateUpdate() override;
};

class ComponentRegistry;
void registerBehaviourComponents(ComponentRegistry& registry);

}  // namespace lh
