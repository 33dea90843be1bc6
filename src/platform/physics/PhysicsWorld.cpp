// The world: Bullet's setup, the pair filter that carries layers and triggers, lookups by handle
// and the order of one step.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "platform/core/Log.h"
#include "platform/physics/WorldImpl.h"

namespace lh {

namespace {

// Broad-phase categories (group and mask bits). They keep triggers away from world geometry and
// from each other before any pair exists, which is where the cost would be.
enum Category : int { kSolid = 1, kStatic = 2, kWorldGeometry = 4, kTrigger = 8 };

// Bullet pairs two objects when each side's group is in the other side's mask, so these rows must
// stay symmetric: a bit added to one category needs its counterpart in the other. For example, a
// trigger (group 8, mask 3) against world geometry (group 4, mask 1) fails because 3 & 4 is 0.
int categoryMask(int category) {
  switch (category) {
    case kStatic:
      return kSolid | kTrigger;
    case kWorldGeometry:
      return kSolid;
    case kTrigger:
      return kSolid | kStatic;
    default:
      return kSolid | kStatic | kWorldGeometry | kTrigger;
  }
}

// Ors together the matrix rows of the layers set in the mask. A mask of 0b101 gives row 0 | row 2;
// an empty mask reaches nothing.
uint32_t layersReached(const std::array<uint32_t, kLayerCount>& matrix, uint32_t layers) {
  uint32_t reach = 0;
  while (layers != 0) {
    // __builtin_ctz is undefined for 0, which the loop condition rules out.
    int layer = __builtin_ctz(layers);
    reach |= matrix[layer];
    // Clears the lowest set bit, e.g. 0b1100 & 0b1011 = 0b1000, so the loop runs once per set
    // layer.
    layers &= layers - 1;
  }
  return reach;
}

// Decides from the live body and collider records whether a broad-phase pair may exist. Bullet
// consults it when a pair is about to be created, not for pairs already cached, so a change of
// rules has to go through refreshFiltering.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld::Impl& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // An installed filter callback replaces Bullet's built-in group and mask test, so that test
    // has to be repeated here.
    bool groups = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                  (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!groups) return false;
    return objectsMayPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  // What the pair rules need from one object: its body slot (kNoSlot for a loose collider),
  // whether that body can move, and its layers as a bit mask.
  struct Side {
    uint32_t body = kNoSlot;
    bool moving = false;
    uint32_t layers = 0;
  };

  // The user index is a slot in either bodies or colliders, and the second user index says which.
  // Returns false for an object with neither role, leaving side at its defaults.
  bool describe(const btCollisionObject* o, Side& side) const {
    auto role = static_cast<ObjectRole>(o->getUserIndex2());
    if (role == ObjectRole::Body) {
      const BodyRecord& b = world_.bodies[o->getUserIndex()];
      side = {b.slot, b.type != BodyType::Static, b.layers};
      return true;
    }
    if (role == ObjectRole::Collider) {
      const ColliderRecord& c = world_.colliders[o->getUserIndex()];
      bool moving = c.body != kNoSlot && world_.bodies[c.body].type != BodyType::Static;
      // A collider stores a layer number while a body stores a mask, so the number becomes a
      // single bit here.
      side = {c.body, moving, 1u << c.layer};
      return true;
    }
    return false;
  }

  // Coarse test on whole objects. A body on layers 0 and 3 pairs with a collider on layer 5 if
  // either layer reaches 5; collidersMayTouch then settles the individual children.
  bool objectsMayPair(const btCollisionObject* o0, const btCollisionObject* o1) const {
    Side a, b;
    if (!describe(o0, a) || !describe(o1, b)) return true;
    // Kinematic bodies count as moving, so they still pair with static objects. Static and trigger
    // categories accept each other for the sake of triggers on moving bodies; a loose trigger
    // against a static collider ends here.
    if (!a.moving && !b.moving) return false;
    if (a.body != kNoSlot && a.body == b.body) return false;
    // One direction is enough because setLayersCollide writes both halves of the matrix.
    return (layersReached(world_.layerMatrix, a.layers) & b.layers) != 0;
  }

  const PhysicsWorld::Impl& world_;
};

// Bullet asks this for every child of a compound against the other side's shape; it is where
// the layers of single colliders of a body take effect.
bool childShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderRecord*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderRecord*>(s1->getUserPointer());
  // Shapes without a record must pass: the temporary sphere of overlapSphere has none, and
  // refusing it would hide the children of compounds from that query.
  if (a == nullptr || b == nullptr) return true;
  return collidersMayTouch(*a, *b);
}

const ColliderRecord* recordOfWrapper(const btCollisionObjectWrapper* w) {
  // For a child of a compound the wrapper holds the child's shape, so this finds the single
  // collider and not its whole body.
  auto* record = static_cast<const ColliderRecord*>(w->getCollisionShape()->getUserPointer());
  if (record != nullptr) return record;
  // A triangle of a mesh or height field is a temporary shape; the object's own shape knows.
  return static_cast<const ColliderRecord*>(
      w->getCollisionObject()->getCollisionShape()->getUserPointer());
}

// Friction and restitution belong to colliders, so they are combined per contact (averaged).
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  // Bullet calls this for contacts where at least one object has the custom material callback flag
  // set; others keep Bullet's own combination.
  const ColliderRecord* a = recordOfWrapper(w0);
  const ColliderRecord* b = recordOfWrapper(w1);
  // Without a record on both sides Bullet's combined values stay in place. Otherwise friction 0.2
  // against 0.6 gives 0.4.
  if (a != nullptr && b != nullptr) {
    cp.m_combinedFriction = 0.5f * (a->friction + b->friction);
    cp.m_combinedRestitution = 0.5f * (a->restitution + b->restitution);
  }
  return true;
}

// layerName returns a reference, so its out-of-range answer needs an object that outlives the
// call.
const std::string kNoName;

}  // namespace

// The order of the tests matters: a trigger flagged as world geometry is still a trigger. What
// remains is solid on a dynamic or kinematic body, and static on a static body or on none.
int colliderCategory(const ColliderRecord& c, const PhysicsWorld::Impl& w) {
  if (c.isTrigger) return kTrigger;
  if (c.worldGeometry) return kWorldGeometry;
  bool moving = c.body != kNoSlot && w.bodies[c.body].type != BodyType::Static;
  return moving ? kSolid : kStatic;
}

int bodyCategory(const BodyRecord& b) { return b.type == BodyType::Static ? kStatic : kSolid; }

int categoryFilterMask(int category) { return categoryMask(category); }

// The exact rule for two colliders, where PairFilter judges whole objects. Both must belong to the
// same world, since the matrix is read through the first one.
bool collidersMayTouch(const ColliderRecord& a, const ColliderRecord& b) {
  if (a.isTrigger && b.isTrigger) return false;
  if ((a.isTrigger && b.worldGeometry) || (b.isTrigger && a.worldGeometry)) return false;
  // Two loose colliders both hold kNoSlot; without the first test they would count as parts of one
  // body.
  if (a.body != kNoSlot && a.body == b.body) return false;
  return ((a.world->layerMatrix[a.layer] >> b.layer) & 1u) != 0;
}

// Turns a pose given in the parent's frame into the parent's outer frame. The order of the factors
// matters: with a parent at (10,0,0) turned 90 degrees about z, a local position of (1,0,0) lands
// at (10,1,0).
Pose composePose(const Pose& parent, const Pose& local) {
  return Pose{parent.position + parent.rotation * local.position, parent.rotation * local.rotation};
}

WorldDef defaultWorldDef() { return WorldDef{}; }
BodyDef defaultBodyDef() { return BodyDef{}; }
JointDef defaultJointDef() { return JointDef{}; }
ColliderDef defaultColliderDef(ShapeKind kind) {
  ColliderDef def;
  def.kind = kind;
  return def;
}

PhysicsWorld::Impl::Impl(const WorldDef& worldDef) : def(worldDef) {
  // Written as a negated comparison so that NaN also falls back to the default step, along with
  // zero and negative values.
  if (!(def.fixedStep > 0.0f)) def.fixedStep = 1.0f / 120.0f;
  // Built in order of dependence. Bullet's world keeps plain pointers to these parts and owns none
  // of them, so they have to outlive it.
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                    solver.get(), configuration.get());
  world->setGravity(toBt(def.gravity));
  world->getSolverInfo().m_numIterations = std::max(1, def.solverIterations);
  // Bodies refresh their own bounds after each step; sleeping and static ones need none.
  world->setForceUpdateAllAabbs(false);
  // The filter keeps a reference to this Impl, so the Impl must stay at one address. It is
  // installed before any object is added, so no pair escapes it.
  filter = std::make_unique<PairFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // Both hooks are globals of Bullet, shared by all worlds in the process. That works because they
  // keep no state: the records reached through the shapes lead to the right world.
  gCompoundChildShapePairCallback = childShapesMayTouch;
  gContactAddedCallback = combineMaterials;
  fixedBody = std::make_unique<btRigidBody>(0.0f, nullptr, nullptr);
  layerMatrix.fill(kAllLayers);
  layerNames[0] = "Default";
}

// Bullet's world holds plain pointers to objects owned by the records, so they are taken out
// before either side is destroyed. Constraints go first because they refer to bodies.
PhysicsWorld::Impl::~Impl() {
  for (JointRecord& j : joints) releaseConstraint(j);
  for (ColliderRecord& c : colliders) {
    if (c.alive && c.object && c.inWorld) world->removeCollisionObject(c.object.get());
  }
  for (BodyRecord& b : bodies) {
    if (b.alive && b.inWorld) world->removeRigidBody(b.rigid.get());
  }
}

// Resolves a handle to its record, or null when it is null (generation 0), out of range, dead or
// stale. A handle with index 7 and generation 2 fails if slot 7 now holds generation 3. Growing a
// deque at its ends does not move its elements, so such growth leaves the returned pointer valid.
template <class Record, class Id>
static Record* lookup(std::deque<Record>& slots, Id id) {
  if (id.generation == 0 || id.index >= slots.size()) return nullptr;
  Record& r = slots[id.index];
  return (r.alive && r.generation == id.generation) ? &r : nullptr;
}

BodyRecord* PhysicsWorld::Impl::body(BodyId id) { return lookup(bodies, id); }
const BodyRecord* PhysicsWorld::Impl::body(BodyId id) const {
  // The cast lets both overloads share one lookup; it writes nothing, and the result is const
  // again on return.
  return lookup(const_cast<std::deque<BodyRecord>&>(bodies), id);
}
ColliderRecord* PhysicsWorld::Impl::collider(ColliderId id) { return lookup(colliders, id); }
const ColliderRecord* PhysicsWorld::Impl::collider(ColliderId id) const {
  return lookup(const_cast<std::deque<ColliderRecord>&>(colliders), id);
}
JointRecord* PhysicsWorld::Impl::joint(JointId id) { return lookup(joints, id); }
const JointRecord* PhysicsWorld::Impl::joint(JointId id) const {
  return lookup(const_cast<std::deque<JointRecord>&>(joints), id);
}

void PhysicsWorld::Impl::refreshFiltering(btCollisionObject* object) {
  btBroadphaseProxy* proxy = object->getBroadphaseHandle();
  // An object outside the broad phase has no proxy and no pairs to re-decide.
  if (proxy == nullptr) return;
  int category = kSolid;
  if (static_cast<ObjectRole>(object->getUserIndex2()) == ObjectRole::Body) {
    category = bodyCategory(bodies[object->getUserIndex()]);
  } else {
    category = colliderCategory(colliders[object->getUserIndex()], *this);
  }
  // These must be written before the refresh, which copies group and mask from the old proxy to
  // the new one.
  proxy->m_collisionFilterGroup = category;
  proxy->m_collisionFilterMask = categoryMask(category);
  // Re-creating the proxy drops its pairs so the new rules decide them from the next step.
  world->refreshBroadphaseProxy(object);
}

PhysicsWorld::PhysicsWorld(const WorldDef& def) : impl_(std::make_unique<Impl>(def)) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step() { step(impl_->def.fixedStep); }

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.triggerEvents.clear();
  w.collisionEvents.clear();
  w.jointBreakEvents.clear();
  if (!(dt > 0.0f)) return;  // exits waiting from removals stay for the next real step
  // Swapping with the lists just cleared publishes the waiting exits and empties the pending lists
  // in one move.
  w.triggerEvents.swap(w.pendingTriggerExits);
  w.collisionEvents.swap(w.pendingCollisionExits);

  for (BodyRecord& b : w.bodies) {
    if (!b.alive || !b.inWorld) continue;
    // Saved before anything moves, so the two poses bracket this step. The velocity is likewise
    // taken before drag and the solver change it.
    b.previousPose = b.currentPose;
    b.velocityBeforeStep = toGlm(b.rigid->getLinearVelocity());
    if (b.type == BodyType::Dynamic && b.rigid->isActive()) {
      // With drag 2 and dt 0.01 the velocity is scaled by 0.98. The clamp stops large drag from
      // reversing the motion: drag 200 would give -1 and yields 0 instead.
      b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() *
                                 std::max(0.0f, 1.0f - b.linearDrag * dt));
      b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() *
                                  std::max(0.0f, 1.0f - b.angularDrag * dt));
    }
    if (b.type == BodyType::Kinematic && b.hasKinematicTarget) {
      // A target serves a single step; another move needs another call to moveKinematic.
      b.hasKinematicTarget = false;
      w.writePose(b, b.kinematicTarget, false);
    }
  }
  w.prepareJointsForStep();

  // Zero substeps: Bullet then runs exactly one step of dt, with no accumulator of its own.
  w.world->stepSimulation(dt, 0, dt);

  for (BodyRecord& b : w.bodies) {
    if (!b.alive || !b.inWorld || b.type == BodyType::Static) continue;
    b.currentPose = w.readPose(b);
    w.syncFollowers(b);
  }
  // Bounds as the bodies now stand, so queries between steps see the solved poses.
  w.world->updateAabbs();
  w.gatherEvents();
  w.detectBrokenJoints();
}

float PhysicsWorld::fixedStep() const { return impl_->def.fixedStep; }
void PhysicsWorld::setFixedStep(float dt) {
  if (dt > 0.0f) impl_->def.fixedStep = dt;
}
glm::vec3 PhysicsWorld::gravity() const { return impl_->def.gravity; }
void PhysicsWorld::setGravity(glm::vec3 gravity) {
  impl_->def.gravity = gravity;
  impl_->world->setGravity(toBt(gravity));
  for (BodyRecord& b : impl_->bodies) {
    if (b.alive && b.inWorld && b.type == BodyType::Dynamic) b.rigid->activate(true);
  }
}

void PhysicsWorld::setLayerName(int layer, std::string_view name) {
  if (layer >= 0 && layer < kLayerCount) impl_->layerNames[layer] = std::string(name);
}
const std::string& PhysicsWorld::layerName(int layer) const {
  return (layer >= 0 && layer < kLayerCount) ? impl_->layerNames[layer] : kNoName;
}
int PhysicsWorld::layerIndex(std::string_view name) const {
  // Unnamed layers hold empty names, so an empty search would otherwise match the first of them.
  // For duplicate names the lowest index wins.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i) {
    if (impl_->layerNames[i] == name) return i;
  }
  return -1;
}

void PhysicsWorld::setLayersCollide(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return;
  Impl& w = *impl_;
  // An unchanged setting returns early, which spares re-creating the proxies of the whole world.
  if (layersCollide(layerA, layerB) == collide) return;
  auto set = [&](int from, int to) {
    if (collide) {
      w.layerMatrix[from] |= 1u << to;
    } else {
      w.layerMatrix[from] &= ~(1u << to);
    }
  };
  set(layerA, layerB);
  set(layerB, layerA);
  // Pairs already cached are not filtered again by themselves, so every object in the world gets a
  // new proxy.
  for (BodyRecord& b : w.bodies) {
    if (b.alive && b.inWorld) w.refreshFiltering(b.rigid.get());
  }
  for (ColliderRecord& c : w.colliders) {
    if (c.alive && c.inWorld && c.object) w.refreshFiltering(c.object.get());
  }
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) return false;
  return ((impl_->layerMatrix[layerA] >> layerB) & 1u) != 0;
}

uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
  return (layer >= 0 && layer < kLayerCount) ? impl_->layerMatrix[layer] : 0u;
}

const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const {
  return impl_->triggerEvents;
}
const std::vector<CollisionEvent>& PhysicsWorld::collisionEvents() const {
  return impl_->collisionEvents;
}
const std::vector<JointBreakEvent>& PhysicsWorld::jointBreakEvents() const {
  return impl_->jointBreakEvents;
}

// Dead slots stay in the deque, so its size would count too many. Disabled bodies are included, as
// only alive is tested.
int PhysicsWorld::bodyCount() const {
  return static_cast<int>(
      std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](auto& b) { return b.alive; }));
}
int PhysicsWorld::colliderCount() const {
  return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                        [](auto& c) { return c.alive; }));
}

}  // namespace lh
