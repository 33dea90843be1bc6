#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace lh {

namespace {

PhysicsSystem* currentSystem = nullptr;

Pose worldPoseOf(const GameObject& object) {
  return Pose{object.transform().position(), object.transform().rotation()};
}

bool samePose(const Pose& a, const Pose& b) {
  return glm::all(glm::equal(a.position, b.position)) && a.rotation == b.rotation;
}

Pose inversePose(const Pose& p) {
  glm::quat inverse = glm::inverse(p.rotation);
  return Pose{inverse * -p.position, inverse};
}

// Calls `hook` on every live component of the object, from a copy of the list: a hook may add,
// remove or destroy components.
template <class Hook>
void sendTo(GameObject* object, Hook&& hook) {
  if (object == nullptr) return;
  std::vector<Ref<Component>> targets;
  for (const auto& component : object->components()) targets.emplace_back(component.get());
  for (Ref<Component>& target : targets) {
    if (target && target->isActiveAndEnabled()) hook(*target);
  }
}

// The trigger's object and its body's object, then the other collider's object and its body's.
std::vector<GameObject*> receivers(Collider& a) {
  std::vector<GameObject*> objects{&a.gameObject()};
  if (Rigidbody* body = a.attachedRigidbody(); body && &body->gameObject() != &a.gameObject()) {
    objects.push_back(&body->gameObject());
  }
  return objects;
}

enum class TriggerHook { Enter, Stay, Exit };

void sendTrigger(Collider& self, Collider& other, TriggerHook kind) {
  for (GameObject* object : receivers(self)) {
    sendTo(object, [&](Component& c) {
      if (kind == TriggerHook::Enter) c.onTriggerEnter(other);
      if (kind == TriggerHook::Stay) c.onTriggerStay(other);
      if (kind == TriggerHook::Exit) c.onTriggerExit(other);
    });
  }
}

}  // namespace

PhysicsSystem::PhysicsSystem(const WorldDef& def) : world_(def) {
  currentSystem = this;
  Engine::instance().addSystem(*this);
}

PhysicsSystem::~PhysicsSystem() {
  Engine::instance().removeSystem(*this);
  if (currentSystem == this) currentSystem = nullptr;
}

PhysicsSystem* PhysicsSystem::current() { return currentSystem; }

void PhysicsSystem::addBody(Rigidbody& rb) {
  if (!rb.body_.isNull()) return;
  BodyDef def = defaultBodyDef();
  def.type = rb.isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
  def.pose = worldPoseOf(rb.gameObject());
  def.mass = rb.mass > 0.0f ? rb.mass : 1.0f;
  def.linearDrag = rb.drag;
  def.angularDrag = rb.angularDrag;
  def.useGravity = rb.useGravity;
  def.centerOfMass = rb.centerOfMass;
  rb.body_ = world_.createBody(def);
  rb.written_ = def.pose;
  bodies_.emplace_back(&rb);
  // Colliders already in place (static or on a body further up) now belong to this body.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
    if (!c->collider_.isNull()) {
      removeCollider(*c);
      addCollider(*c);
    }
  }
}

void PhysicsSystem::removeBody(Rigidbody& rb) {
  if (rb.body_.isNull()) return;
  std::vector<Collider*> attached;
  for (ColliderSlot& slot : colliders_) {
    if (slot.collider && slot.collider->attached_.get() == &rb)
      attached.push_back(slot.collider.get());
  }
  for (Collider* c : attached) removeCollider(*c);
  world_.destroyBody(rb.body_);
  rb.body_ = {};
  std::erase_if(bodies_, [&](const Ref<Rigidbody>& r) { return !r || r.get() == &rb; });
  // Colliders that stay live fall back to a body further up, or become static.
  for (Collider* c : attached) {
    if (c->isActiveAndEnabled()) addCollider(*c);
  }
}

void PhysicsSystem::addCollider(Collider& c) {
  if (!c.collider_.isNull()) return;
  ColliderDef def = defaultColliderDef(ShapeKind::Box);
  if (!c.describe(def)) return;
  Rigidbody* rb = c.gameObject().getComponentInParent<Rigidbody>();
  while (rb && rb->body_.isNull()) {
    GameObject* above = rb->gameObject().parent();
    rb = above ? above->getComponentInParent<Rigidbody>() : nullptr;
  }
  Pose objectPose = worldPoseOf(c.gameObject());
  Pose local =
      rb ? composePose(inversePose(worldPoseOf(rb->gameObject())), objectPose) : objectPose;
  local.position += local.rotation * (c.center * c.gameObject().transform().lossyScale());
  def.localPose = local;
  def.isTrigger = c.isTrigger;
  def.layer = c.gameObject().layer();
  def.userData = takeSlot(c);
  c.collider_ = world_.createCollider(rb ? rb->body_ : BodyId{}, def);
  c.attached_ = rb;
  c.written_ = objectPose;
  if (c.collider_.isNull()) releaseSlot(def.userData);
}

void PhysicsSystem::removeCollider(Collider& c) {
  if (c.collider_.isNull()) return;
  // Exits are delivered now, while both sides still exist; the world's own exit for the pair
  // later finds no overlap and is dropped.
  std::vector<Overlap> ending;
  std::erase_if(overlaps_, [&](const Overlap& o) {
    bool involved = o.trigger.get() == &c || o.other.get() == &c;
    if (involved) ending.push_back(o);
    return involved;
  });
  uint64_t data = world_.userData(c.collider_);
  world_.destroyCollider(c.collider_);
  c.collider_ = {};
  c.attached_.reset();
  releaseSlot(data);
  for (Overlap& o : ending) {
    if (!o.trigger || !o.other) continue;
    sendTrigger(*o.trigger, *o.other, TriggerHook::Exit);
    if (o.trigger && o.other) sendTrigger(*o.other, *o.trigger, TriggerHook::Exit);
  }
}

// A collider's user data is its slot + 1 in the low half and the slot's generation in the high
// half. Events of a removed collider may still come from the world (its exits wait for the
// next step), and its slot may have gone to a new collider in the meantime: the generation
// tells the two apart.
uint64_t PhysicsSystem::takeSlot(Collider& collider) {
  auto free = std::find_if(colliders_.begin(), colliders_.end(),
                           [](const ColliderSlot& slot) { return !slot.collider; });
  const std::size_t index = std::size_t(free - colliders_.begin());
  if (free == colliders_.end()) colliders_.emplace_back();
  ColliderSlot& slot = colliders_[index];
  slot.collider = Ref<Collider>(&collider);
  ++slot.generation;
  return (uint64_t(slot.generation) << 32) | uint64_t(index + 1);
}

void PhysicsSystem::releaseSlot(uint64_t userData) {
  const uint64_t index = (userData & 0xffffffffu) - 1;
  if (index < colliders_.size() && colliders_[index].generation == (userData >> 32))
    colliders_[index].collider.reset();
}

Collider* PhysicsSystem::componentOf(uint64_t userData) const {
  const uint64_t index = (userData & 0xffffffffu) - 1;
  if (index >= colliders_.size()) return nullptr;
  const ColliderSlot& slot = colliders_[index];
  return slot.generation == (userData >> 32) ? slot.collider.get() : nullptr;
}

void PhysicsSystem::pushTransforms() {
  for (Ref<Rigidbody>& ref : bodies_) {
    Rigidbody* rb = ref.get();
    if (rb == nullptr || rb->body_.isNull()) continue;
    Pose now = worldPoseOf(rb->gameObject());
    if (samePose(now, rb->written_)) continue;
    // Moved through its transform: a kinematic body travels there, a dynamic one teleports.
    if (world_.bodyType(rb->body_) == BodyType::Kinematic) {
      world_.moveKinematic(rb->body_, now);
    } else {
      world_.setPose(rb->body_, now);
    }
    rb->written_ = now;
  }
  for (ColliderSlot& slot : colliders_) {
    Collider* c = slot.collider.get();
    if (c == nullptr || c->attached_ || c->collider_.isNull()) continue;
    Pose now = worldPoseOf(c->gameObject());
    if (samePose(now, c->written_)) continue;
    Pose local = now;
    local.position += now.rotation * (c->center * c->gameObject().transform().lossyScale());
    world_.setColliderLocalPose(c->collider_, local);
    c->written_ = now;
  }
}

void PhysicsSystem::pullTransforms() {
  for (Ref<Rigidbody>& ref : bodies_) {
    Rigidbody* rb = ref.get();
    if (rb == nullptr || rb->body_.isNull()) continue;
    Pose p = world_.pose(rb->body_);
    Transform& t = rb->gameObject().transform();
    t.setPositionAndRotation(p.position, p.rotation);
    rb->written_ = worldPoseOf(rb->gameObject());  // as the transform stores it, to compare exactly
  }
}

void PhysicsSystem::deliverTriggers() {
  std::vector<TriggerEvent> events = world_.triggerEvents();  // hooks may touch the world
  for (const TriggerEvent& e : events) {
    Ref<Collider> trigger = componentOf(e.triggerUserData);
    Ref<Collider> other = componentOf(e.otherUserData);
    if (!trigger || !other) continue;
    auto known = std::find_if(overlaps_.begin(), overlaps_.end(), [&](const Overlap& o) {
      return o.trigger.get() == trigger.get() && o.other.get() == other.get();
    });
    if (e.kind == TriggerEventKind::Enter) {
      if (known == overlaps_.end()) overlaps_.push_back({trigger, other});
      sendTrigger(*trigger, *other, TriggerHook::Enter);
      if (trigger && other) sendTrigger(*other, *trigger, TriggerHook::Enter);
    } else if (known != overlaps_.end()) {
      bool exit = e.kind == TriggerEventKind::Exit;
      if (exit) overlaps_.erase(known);
      TriggerHook hook = exit ? TriggerHook::Exit : TriggerHook::Stay;
      sendTrigger(*trigger, *other, hook);
      if (trigger && other) sendTrigger(*other, *trigger, hook);
    }
  }
}

void PhysicsSystem::deliverCollisions() {
  std::vector<CollisionEvent> events = world_.collisionEvents();
  for (const CollisionEvent& e : events) {
    Ref<Collider> a = componentOf(e.userDataA);
    Ref<Collider> b = componentOf(e.userDataB);
    if (!a || !b) continue;
    auto sendSide = [&](Collider& self, Collider& other, float sign) {
      Collision collision;
      collision.collider = &other;
      collision.gameObject = &other.gameObject();
      collision.rigidbody = other.attachedRigidbody();
      collision.relativeVelocity = sign * e.relativeVelocity;
      for (int i = 0; i < e.contactCount; ++i) {
        ContactPoint point = e.contacts[i];
        point.normal *= sign;
        collision.contacts.push_back(point);
      }
      for (GameObject* object : receivers(self)) {
        sendTo(object, [&](Component& c) {
          if (e.kind == CollisionEventKind::Enter) c.onCollisionEnter(collision);
          if (e.kind == CollisionEventKind::Exit) c.onCollisionExit(collision);
        });
      }
    };
    sendSide(*a, *b, 1.0f);
    if (a && b) sendSide(*b, *a, -1.0f);
  }
}

void PhysicsSystem::flush() {
  // Bodies first, so the colliders find them.
  std::vector<Ref<Rigidbody>> bodies;
  bodies.swap(pendingBodies_);
  for (Ref<Rigidbody>& rb : bodies) {
    if (rb && rb->isActiveAndEnabled()) addBody(*rb);
  }
  std::vector<Ref<Collider>> colliders;
  colliders.swap(pendingColliders_);
  for (Ref<Collider>& c : colliders) {
    if (c && c->isActiveAndEnabled()) addCollider(*c);
  }
}

void PhysicsSystem::fixedStep(float seconds) {
  flush();
  pushTransforms();
  world_.step(seconds);
  pullTransforms();
  deliverTriggers();
  deliverCollisions();
}

void PhysicsSystem::sceneUnloading(Scene&) {
  // The scene's destruction runs every collider's and body's onDisable, which empties the world;
  // what is left are references to components already gone.
  overlaps_.clear();
  pendingBodies_.clear();
  pendingColliders_.clear();
}

std::vector<Collider*> PhysicsSystem::overlapSphere(glm::vec3 center, float radius,
                                                    uint32_t layerMask) const {
  std::vector<Collider*> found;
  for (ColliderId id : world_.overlapSphere(center, radius, QueryFilter{layerMask, true})) {
    if (Collider* c = componentOf(world_.userData(id))) found.push_back(c);
  }
  return found;
}

Collider* PhysicsSystem::rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                 RayHit* hit, uint32_t layerMask) const {
  std::optional<RayHit> result = world_.rayCast(origin, direction, maxDistance, {layerMask});
  if (!result) return nullptr;
  if (hit != nullptr) *hit = *result;
  return componentOf(result->userData);
}

void PhysicsSystem::bodyEnabled(Rigidbody& body) { pendingBodies_.emplace_back(&body); }

void PhysicsSystem::bodyDisabled(Rigidbody& body) {
  std::erase_if(pendingBodies_, [&](auto& r) { return r.get() == &body; });
  removeBody(body);
}

void PhysicsSystem::colliderEnabled(Collider& collider) {
  pendingColliders_.emplace_back(&collider);
  prepareShape(collider);
}

void PhysicsSystem::colliderDisabled(Collider& collider) {
  std::erase_if(pendingColliders_, [&](auto& r) { return r.get() == &collider; });
  prepareShape(collider);  // one given its triangles after it was enabled
  removeCollider(collider);
}

// A mesh's tree is started on the builder threads as soon as its collider is enabled with its
// triangles (or hidden before it was made): the trees of the regions around the start are then
// built beside the rest of the loading instead of on the main thread at the first step, and
// those of the regions the start hides are ready before the truck enters them. Once per
// collider: what it describes later (moved, scaled) is built when it is made, as any shape is.
void PhysicsSystem::prepareShape(Collider& collider) {
  if (collider.shapePrepared_ || !collider.collider_.isNull()) return;
  ColliderDef def = defaultColliderDef(ShapeKind::Box);
  if (!collider.describe(def) || def.kind != ShapeKind::TriangleMesh || !def.mesh ||
      def.mesh->indices.empty())
    return;
  collider.shapePrepared_ = true;
  world().prepareShape(def);
}

}  // namespace lh
