// The glue between scene objects and the physics world.
#include "platform/physics/PhysicsComponents.h"

#include "platform/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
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

glm::vec3 absScale(const Collider& c) { return glm::abs(c.gameObject().transform().lossyScale()); }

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

// ---- Rigidbody ----

static PhysicsWorld* worldOf() { return currentSystem ? &currentSystem->world() : nullptr; }

glm::vec3 Rigidbody::velocity() const {
  return worldOf() ? worldOf()->linearVelocity(body_) : glm::vec3(0);
}
void Rigidbody::velocity(glm::vec3 value) {
  if (worldOf()) worldOf()->setLinearVelocity(body_, value);
}
glm::vec3 Rigidbody::angularVelocity() const {
  return worldOf() ? worldOf()->angularVelocity(body_) : glm::vec3(0);
}
void Rigidbody::angularVelocity(glm::vec3 value) {
  if (worldOf()) worldOf()->setAngularVelocity(body_, value);
}
void Rigidbody::setKinematic(bool value) {
  isKinematic = value;
  if (worldOf()) worldOf()->setBodyType(body_, value ? BodyType::Kinematic : BodyType::Dynamic);
}
void Rigidbody::addForce(glm::vec3 force) {
  if (worldOf()) worldOf()->applyForce(body_, force);
}
void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint) {
  if (worldOf()) worldOf()->applyForceAtPoint(body_, force, worldPoint);
}
void Rigidbody::addTorque(glm::vec3 torque) {
  if (worldOf()) worldOf()->applyTorque(body_, torque);
}
void Rigidbody::addImpulse(glm::vec3 impulse) {
  if (worldOf()) worldOf()->applyImpulse(body_, impulse);
}
glm::vec3 Rigidbody::getPointVelocity(glm::vec3 worldPoint) const {
  return worldOf() ? worldOf()->pointVelocity(body_, worldPoint) : glm::vec3(0);
}
void Rigidbody::sleep() {
  if (worldOf()) worldOf()->sleep(body_);
}
void Rigidbody::wakeUp() {
  if (worldOf()) worldOf()->wake(body_);
}
bool Rigidbody::isSleeping() const { return worldOf() && !worldOf()->isAwake(body_); }

void Rigidbody::onEnable() {
  if (currentSystem) currentSystem->pendingBodies_.emplace_back(this);
}
void Rigidbody::onDisable() {
  if (!currentSystem) return;
  std::erase_if(currentSystem->pendingBodies_, [&](auto& r) { return r.get() == this; });
  currentSystem->removeBody(*this);
}

// ---- colliders ----

void Collider::onEnable() {
  if (currentSystem) currentSystem->pendingColliders_.emplace_back(this);
}
void Collider::onDisable() {
  if (!currentSystem) return;
  std::erase_if(currentSystem->pendingColliders_, [&](auto& r) { return r.get() == this; });
  // Hidden before it was ever made (the map regions the start hides): a mesh's tree is built on
  // a worker now, so that the frame the region is entered does not build it.
  if (ColliderDef def = defaultColliderDef(ShapeKind::Box); collider_.isNull() && describe(def))
    currentSystem->world().prepareShape(def);
  currentSystem->removeCollider(*this);
}
Bounds Collider::bounds() const {
  return worldOf() ? worldOf()->colliderBounds(collider_) : Bounds{};
}

bool BoxCollider::describe(ColliderDef& def) const {
  def.kind = ShapeKind::Box;
  def.halfExtents = 0.5f * glm::abs(size) * absScale(*this);
  return true;
}

bool SphereCollider::describe(ColliderDef& def) const {
  glm::vec3 s = absScale(*this);
  def.kind = ShapeKind::Sphere;
  def.radius = radius * std::max({s.x, s.y, s.z});
  return true;
}

bool CapsuleCollider::describe(ColliderDef& def) const {
  glm::vec3 s = absScale(*this);
  int axis = std::clamp(direction, 0, 2);
  def.kind = ShapeKind::Capsule;
  def.capsuleAxis = axis;
  def.radius = radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  def.height = height * s[axis];
  return true;
}

bool MeshCollider::describe(ColliderDef& def) const {
  glm::vec3 s = gameObject().transform().lossyScale();
  def.kind = convex ? ShapeKind::ConvexHull : ShapeKind::TriangleMesh;
  def.points.clear();
  for (glm::vec3 p : points) def.points.push_back(p * s);
  def.indices = indices;
  def.worldGeometry = worldGeometry && !convex;
  return true;
}

bool TerrainCollider::describe(ColliderDef& def) const {
  glm::vec3 s = absScale(*this);
  def.kind = ShapeKind::HeightField;
  def.heightRows = rows;
  def.heightColumns = columns;
  def.heightSpacing = spacing * glm::vec2(s.x, s.z);
  def.heights.clear();
  for (float h : heights) def.heights.push_back(h * s.y);
  def.worldGeometry = true;
  return true;
}

// ---- system ----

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
  for (Ref<Collider>& ref : colliders_) {
    if (ref && ref->attached_.get() == &rb) attached.push_back(ref.get());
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
  auto free = std::find_if(colliders_.begin(), colliders_.end(), [](auto& r) { return !r; });
  size_t slot = free - colliders_.begin();
  if (free == colliders_.end()) colliders_.emplace_back();
  colliders_[slot] = Ref<Collider>(&c);
  def.userData = slot + 1;
  c.collider_ = world_.createCollider(rb ? rb->body_ : BodyId{}, def);
  c.attached_ = rb;
  c.written_ = objectPose;
  if (c.collider_.isNull()) colliders_[slot].reset();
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
  if (data > 0 && data <= colliders_.size()) colliders_[data - 1].reset();
  for (Overlap& o : ending) {
    if (!o.trigger || !o.other) continue;
    sendTrigger(*o.trigger, *o.other, TriggerHook::Exit);
    if (o.trigger && o.other) sendTrigger(*o.other, *o.trigger, TriggerHook::Exit);
  }
}

Collider* PhysicsSystem::componentOf(uint64_t userData) const {
  if (userData == 0 || userData > colliders_.size()) return nullptr;
  return colliders_[userData - 1].get();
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
  for (Ref<Collider>& ref : colliders_) {
    Collider* c = ref.get();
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

void registerPhysicsComponents(ComponentRegistry& registry) {
  registerJointComponent(registry);
  registry.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("centerOfMass", &Rigidbody::centerOfMass);
  registry.add<BoxCollider>("BoxCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("size", &BoxCollider::size);
  registry.add<SphereCollider>("SphereCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("radius", &SphereCollider::radius);
  registry.add<CapsuleCollider>("CapsuleCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  registry.add<MeshCollider>("MeshCollider")
      .field("isTrigger", &Collider::isTrigger)
      .field("convex", &MeshCollider::convex)
      .field("worldGeometry", &MeshCollider::worldGeometry)
      .field("points", &MeshCollider::points)
      .field("indices", &MeshCollider::indices);
  registry.add<TerrainCollider>("TerrainCollider")
      .field("rows", &TerrainCollider::rows)
      .field("columns", &TerrainCollider::columns)
      .field("spacing", &TerrainCollider::spacing)
      .field("heights", &TerrainCollider::heights);
}

}  // namespace lh
