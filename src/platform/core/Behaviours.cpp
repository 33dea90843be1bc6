/*
 * Keeps an object at an offset from its target or facing it, and registers these behaviours along
 * with two animators. The strings given to the registry are the names content entries use for
 * components and fields. Renaming one breaks the files that mention it.
 */
#include "platform/core/Behaviours.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpinAnimator.h"
#include "platform/core/SweepAnimator.h"

namespace lh {

void FollowTarget::lateUpdate() {
  // Without a target the object stays where it is.
  if (target) transform().setPosition(target->transform().position() + offset);
}

void LookAtTarget::lateUpdate() {
  if (!target) return;
  glm::vec3 at = target->transform().position();
  // Aiming at its own height keeps it level: from (0,5,0), a target at (3,0,4) becomes (3,5,4).
  if (upright) at.y = transform().position().y;
  transform().lookAt(at);
}

void registerBehaviourComponents(ComponentRegistry& registry) {
  registry.add<FollowTarget>("FollowTarget")
      .field("target", &FollowTarget::target)
      .field("offset", &FollowTarget::offset);
  registry.add<LookAtTarget>("LookAtTarget")
      .field("target", &LookAtTarget::target)
      .field("upright", &LookAtTarget::upright);
  registry.add<SweepAnimator>("SweepAnimator")
      .field("axis", &SweepAnimator::axis)
      .field("angle", &SweepAnimator::angle)
      .field("strokeSeconds", &SweepAnimator::strokeSeconds)
      .field("speed", &SweepAnimator::speed);
  registry.add<SpinAnimator>("SpinAnimator")
      .field("axis", &SpinAnimator::axis)
      .field("degreesPerSecond", &SpinAnimator::degreesPerSecond);
}

}  // namespace lh
