// Trigger and collision events, read from Bullet's contact manifolds after each step and turned
// into enter / stay / exit by comparing with the pairs of the step before.
#include "platform/physics/WorldImpl.h"

namespace lh {

namespace {

// A solid contact counts from this separation on: resting bodies hover about a millimetre
// apart and must not flicker between enter and exit.
constexpr float kContactSlop = 0.01f;

bool isTriggerObject(const PhysicsWorld::Impl& w, const btCollisionObject* o) {
  return static_cast<ObjectRole>(o->getUserIndex2()) == ObjectRole::Collider &&
         w.colliders[o->getUserIndex()].isTrigger;
}

}  // namespace

BodyId PhysicsWorld::Impl::bodyOf(const ColliderRecord& collider) const {
  return collider.body != kNoSlot ? bodies[collider.body].id() : BodyId{};
}

glm::vec3 PhysicsWorld::Impl::velocityBeforeStepOf(const ColliderRecord& collider) const {
  return collider.body != kNoSlot ? bodies[collider.body].velocityBeforeStep : glm::vec3(0.0f);
}

TriggerEvent PhysicsWorld::Impl::makeTriggerEvent(TriggerEventKind kind,
                                                  const TouchState& t) const {
  const ColliderRecord& trigger = colliders[t.first];
  const ColliderRecord& other = colliders[t.second];
  TriggerEvent e;
  e.kind = kind;
  e.trigger = trigger.id();
  e.other = other.id();
  e.triggerBody = bodyOf(trigger);
  e.otherBody = bodyOf(other);
  e.triggerUserData = trigger.userData;
  e.otherUserData = other.userData;
  return e;
}

CollisionEvent PhysicsWorld::Impl::makeCollisionEvent(CollisionEventKind kind,
                                                      const TouchState& t) const {
  const ColliderRecord& a = colliders[t.first];
  const ColliderRecord& b = colliders[t.second];
  CollisionEvent e;
  e.kind = kind;
  e.colliderA = a.id();
  e.colliderB = b.id();
  e.bodyA = bodyOf(a);
  e.bodyB = bodyOf(b);
  e.userDataA = a.userData;
  e.userDataB = b.userData;
  e.relativeVelocity = velocityBeforeStepOf(a) - velocityBeforeStepOf(b);
  return e;
}

// Ends every touch of the collider now, for a removal or disabling between steps: the exits wait
// for the next step so they reach the caller with that step's events.
void PhysicsWorld::Impl::endTouchesOf(uint32_t slot) {
  for (auto it = triggerTouches.begin(); it != triggerTouches.end();) {
    if (it->second.first == slot || it->second.second == slot) {
      pendingTriggerExits.push_back(makeTriggerEvent(TriggerEventKind::Exit, it->second));
      it = triggerTouches.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = contactTouches.begin(); it != contactTouches.end();) {
    if (it->second.first == slot || it->second.second == slot) {
      pendingCollisionExits.push_back(makeCollisionEvent(CollisionEventKind::Exit, it->second));
      it = contactTouches.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

struct NewContact {
  uint64_t key;
  CollisionEvent event;
};

// Adds a manifold point to an enter event, in the event's A-to-B orientation.
void addContact(CollisionEvent& e, const btManifoldPoint& p, bool flipped) {
  if (e.contactCount >= int(e.contacts.size())) return;
  ContactPoint& c = e.contacts[e.contactCount++];
  c.point = 0.5f * (toGlm(p.getPositionWorldOnA()) + toGlm(p.getPositionWorldOnB()));
  c.normal = toGlm(p.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
  c.separation = p.getDistance();
}

}  // namespace

void PhysicsWorld::Impl::gatherEvents() {
  for (auto& [key, touch] : triggerTouches) touch.seen = false;
  for (auto& [key, touch] : contactTouches) touch.seen = false;
  std::map<uint64_t, TouchState> enteredTriggers;
  std::map<uint64_t, NewContact> enteredContacts;

  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    bool triggerPair = isTriggerObject(*this, o0) || isTriggerObject(*this, o1);
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& point = m->getContactPoint(p);
      if (point.getDistance() > (triggerPair ? 0.0f : kContactSlop)) continue;
      const ColliderRecord* c0 = colliderOf(o0, point.m_index0);
      const ColliderRecord* c1 = colliderOf(o1, point.m_index1);
      if (c0 == nullptr || c1 == nullptr || !collidersMayTouch(*c0, *c1)) continue;
      uint64_t key = pairKey(c0->slot, c1->slot);
      if (triggerPair) {
        bool firstIsTrigger = c0->isTrigger;
        TouchState touch{firstIsTrigger ? c0->slot : c1->slot, firstIsTrigger ? c1->slot : c0->slot,
                         true};
        auto known = triggerTouches.find(key);
        if (known != triggerTouches.end()) {
          known->second.seen = true;
        } else {
          enteredTriggers.emplace(key, touch);
        }
        continue;
      }
      auto known = contactTouches.find(key);
      if (known != contactTouches.end()) {
        known->second.seen = true;
        continue;
      }
      auto [entry, isNew] = enteredContacts.try_emplace(key);
      if (isNew) {
        entry->second.key = key;
        entry->second.event =
            makeCollisionEvent(CollisionEventKind::Enter, TouchState{c0->slot, c1->slot, true});
      }
      bool flipped = entry->second.event.colliderA.index != c0->slot;
      addContact(entry->second.event, point, flipped);
    }
  }

  // Known pairs in key order: stays and exits; then the new pairs, also in key order, so the
  // event order depends on nothing but the handles.
  for (auto it = triggerTouches.begin(); it != triggerTouches.end();) {
    bool seen = it->second.seen;
    triggerEvents.push_back(
        makeTriggerEvent(seen ? TriggerEventKind::Stay : TriggerEventKind::Exit, it->second));
    it = seen ? std::next(it) : triggerTouches.erase(it);
  }
  for (auto& [key, touch] : enteredTriggers) {
    triggerEvents.push_back(makeTriggerEvent(TriggerEventKind::Enter, touch));
    triggerTouches.emplace(key, touch);
  }
  for (auto it = contactTouches.begin(); it != contactTouches.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    collisionEvents.push_back(makeCollisionEvent(CollisionEventKind::Exit, it->second));
    it = contactTouches.erase(it);
  }
  for (auto& [key, contact] : enteredContacts) {
    collisionEvents.push_back(contact.event);
    contactTouches.emplace(
        key, TouchState{contact.event.colliderA.index, contact.event.colliderB.index, true});
  }
}

}  // namespace lh
