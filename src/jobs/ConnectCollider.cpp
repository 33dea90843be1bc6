/*
 * Ties the couple button's visibility to trigger events: entering shows it, leaving hides it, both
 * through one name check.
 */
#include "jobs/ConnectCollider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsComponents.h"

namespace lh::jobs {

void ConnectCollider::start() {
  if (lh::GameObject* controls = lh::find("UI/Controls"))
    connectTrailerButton = controls->find("ConnectTrailer");
}

void ConnectCollider::showButton(const lh::Collider& other, bool shown) {
  // By name only: the collider carries no tag of its own.
  if (other.gameObject().name() != "ConnectCollider") return;
  // Null until start has run, and afterwards if the button was not found; the events then change
  // nothing.
  if (connectTrailerButton) connectTrailerButton->setActive(shown);
}

void ConnectCollider::onTriggerEnter(lh::Collider& other) { showButton(other, true); }

void ConnectCollider::onTriggerExit(lh::Collider& other) { showButton(other, false); }

}  // namespace lh::jobs
