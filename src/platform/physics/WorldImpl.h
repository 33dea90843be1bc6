#pragma once
// Inside of PhysicsWorld, shared by its source files. Never included outside this folder.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace lh {

inline btVector3 toBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Pose toPose(const btTransform& t) {
  return Pose{toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

constexpr uint32_t kNoSlot = 0xffffffffu;

// What a Bullet collision object stands for; stored in its user index 2, with the slot of the
// body or collider in user index 1.
enum class ObjectRole : int { Body = 1, Collider = 2 };

struct ColliderRecord;
struct BodyRecord;

// Slots live in deques so records never move: shapes and objects point back at them.
struct ColliderRecord {
  uint32_t generation = 1;
  bool alive = false;
  PhysicsWorld::Impl* world = nullptr;
  uint32_t slot = 0;
  ShapeKind kind = ShapeKind::Box;
  uint32_t body = kNoSlot;
  Pose localPose;
  bool enabled = true;
  bool isTrigger = false;
  bool worldGeometry = false;
  int layer = 0;
  float friction = 0.6f;
  float restitution = 0.0f;
  uint64_t userData = 0;
  float volume = 1.0f;                      // shares a body's mass among its colliders
  std::shared_ptr<btCollisionShape> shape;  // triangle meshes share theirs (see MeshShape)
  std::vector<float> heights;               // kept alive for the height field
  btTransform shapeOffset = btTransform::getIdentity();  // shape origin in the collider frame
  // A solid collider of a body is a child of its compound (childIndex >= 0 while in it); a
  // trigger on a body or a collider without one is a collision object of its own.
  int childIndex = -1;
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;

  ColliderId id() const { return ColliderId{slot, generation}; }
  bool isStandalone() const { return body == kNoSlot || isTrigger; }
};

struct BodyRecord {
  uint32_t generation = 1;
  bool alive = false;
  uint32_t slot = 0;
  BodyType type = BodyType::Dynamic;
  float mass = 1.0f;
  float linearDrag = 0.0f;
  float angularDrag = 0.0f;
  glm::vec3 centerOfMass{0.0f};
  bool allowSleep = true;
  bool useGravity = true;
  bool enabled = true;
  bool inWorld = false;
  uint64_t userData = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<uint32_t> children;   // collider slot per compound child index
  std::vector<uint32_t> followers;  // trigger colliders that ride along
  std::vector<uint32_t> joints;
  uint32_t layers = 0;  // layers of the solid colliders, for the broad phase
  Pose previousPose, currentPose;
  glm::vec3 velocityBeforeStep{0.0f};
  bool hasKinematicTarget = false;
  Pose kinematicTarget;

  BodyId id() const { return BodyId{slot, generation}; }
};

struct JointRecord {
  uint32_t generation = 1;
  bool alive = false;
  uint32_t slot = 0;
  JointDef def;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  bool broken = false;
  bool inWorld = false;

  JointId id() const { return JointId{slot, generation}; }
};

// Pair of collider slots, smaller first, as one ordered key.
inline uint64_t pairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

struct TouchState {
  uint32_t first = 0, second = 0;  // collider slots in the order events name them
  bool seen = false;               // touched during the step being gathered
};

// A triangle mesh with its bounding-volume tree, which takes tens of milliseconds to build for a
// region's roads. Kept by content, so a collider that leaves the world (its region hidden) and
// comes back, or another with the same triangles, finds it built.
struct MeshShape {
  std::shared_ptr<const TriangleMesh> triangles;  // the collider's, shared; set before the tree
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
  std::shared_future<void> built;  // mesh and shape are ready once this is
};

// Builds mesh shapes on threads of its own (up to three, one fewer than the cores, started as
// requests come): the trees of the regions around the start are built side by side while the
// scene loads. The shapes touch nothing else of Bullet's until they are added to the world,
// after `built`.
class MeshShapeBuilder {
 public:
  MeshShapeBuilder() = default;
  MeshShapeBuilder(const MeshShapeBuilder&) = delete;
  MeshShapeBuilder& operator=(const MeshShapeBuilder&) = delete;
  // Drops the shapes not yet started and waits for the one being built.
  ~MeshShapeBuilder();
  void build(std::shared_ptr<MeshShape> shape);
  // Returns once `shape` is built. One still waiting in the queue is built here and now: its
  // caller needs it at once, and would otherwise wait for every shape queued before it (at the
  // start, half a second for a tree of 36 triangles behind the hidden regions' roads).
  void finish(const std::shared_ptr<MeshShape>& shape);

 private:
  struct Job {
    std::shared_ptr<MeshShape> shape;
    std::promise<void> done;
  };
  void run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

struct PhysicsWorld::Impl {
  WorldDef def;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btRigidBody> fixedBody;  // the "world" side of joints without a second body

  std::array<std::string, kLayerCount> layerNames;
  std::array<uint32_t, kLayerCount> layerMatrix;

  std::unordered_multimap<uint64_t, std::shared_ptr<MeshShape>> meshShapes;  // by content hash
  MeshShapeBuilder meshBuilder;  // after meshShapes: it stops before they go
  std::deque<BodyRecord> bodies;
  std::deque<ColliderRecord> colliders;
  std::deque<JointRecord> joints;
  std::vector<uint32_t> freeBodies, freeColliders, freeJoints;

  std::map<uint64_t, TouchState> triggerTouches;
  std::map<uint64_t, TouchState> contactTouches;
  std::vector<TriggerEvent> triggerEvents;
  std::vector<CollisionEvent> collisionEvents;
  std::vector<JointBreakEvent> jointBreakEvents;
  // Exits caused by removal or disabling between steps; they open the next step's events.
  std::vector<TriggerEvent> pendingTriggerExits;
  std::vector<CollisionEvent> pendingCollisionExits;

  explicit Impl(const WorldDef& def);
  ~Impl();

  BodyRecord* body(BodyId id);
  const BodyRecord* body(BodyId id) const;
  ColliderRecord* collider(ColliderId id);
  const ColliderRecord* collider(ColliderId id) const;
  JointRecord* joint(JointId id);
  const JointRecord* joint(JointId id) const;

  // Bodies (Bodies.cpp)
  void addBodyToWorld(BodyRecord& b);
  void removeBodyFromWorld(BodyRecord& b);
  void applyBodyType(BodyRecord& b);
  void updateMassProperties(BodyRecord& b);
  Pose readPose(const BodyRecord& b) const;
  void writePose(BodyRecord& b, const Pose& pose, bool teleport);
  void syncFollowers(BodyRecord& b);

  // Colliders (Colliders.cpp)
  bool buildShape(ColliderRecord& c, const ColliderDef& def);
  std::shared_ptr<btCollisionShape> meshShape(const ColliderDef& def);
  // The kept entry for these triangles, made (and its build started) when there is none.
  std::shared_ptr<MeshShape> keptMesh(const ColliderDef& def);
  void attachToBody(ColliderRecord& c, BodyRecord& b);
  void detachFromBody(ColliderRecord& c, BodyRecord& b);
  void addStandalone(ColliderRecord& c);
  void removeStandalone(ColliderRecord& c);
  btTransform colliderWorldTransform(const ColliderRecord& c) const;
  void refreshBodyLayers(BodyRecord& b);
  void refreshFiltering(btCollisionObject* object);
  void releaseCollider(ColliderRecord& c);

  // Which collider a point of contact or a query hit belongs to.
  const ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex) const;
  ColliderRecord* colliderOf(const btCollisionObject* object, int childIndex);
  uint32_t objectLayers(const btCollisionObject* object) const;
  bool passesQuery(const ColliderRecord& c, const QueryFilter& filter) const;

  // Events (Events.cpp)
  void gatherEvents();
  void endTouchesOf(uint32_t colliderSlot);
  // The body a collider belongs to (null for a static one), and its velocity before this step.
  BodyId bodyOf(const ColliderRecord& collider) const;
  glm::vec3 velocityBeforeStepOf(const ColliderRecord& collider) const;
  TriggerEvent makeTriggerEvent(TriggerEventKind kind, const TouchState& t) const;
  CollisionEvent makeCollisionEvent(CollisionEventKind kind, const TouchState& t) const;

  // Joints (Joints.cpp)
  void buildConstraint(JointRecord& j);
  void releaseConstraint(JointRecord& j);
  void syncJointPresence(JointRecord& j);  // in the world exactly while both bodies are
  void prepareJointsForStep();
  void detectBrokenJoints();
};

template <class Record>
uint32_t allocateSlot(std::deque<Record>& slots, std::vector<uint32_t>& freeSlots) {
  if (!freeSlots.empty()) {
    uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    return slot;
  }
  slots.emplace_back();
  slots.back().slot = static_cast<uint32_t>(slots.size() - 1);
  return slots.back().slot;
}

// Empties the slot and moves its generation on, so every handle to it goes stale.
template <class Record>
void freeSlot(std::deque<Record>& slots, std::vector<uint32_t>& freeSlots, uint32_t slot) {
  uint32_t generation = slots[slot].generation + 1;
  if (generation == 0) generation = 1;
  slots[slot] = Record{};
  slots[slot].generation = generation;
  slots[slot].slot = slot;
  freeSlots.push_back(slot);
}

// Layers of both sides allow the pair, and a trigger never meets world geometry or another
// trigger; two things that never move never pair either.
bool collidersMayTouch(const ColliderRecord& a, const ColliderRecord& b);

// Broad-phase group of an object and the groups it may pair with.
int colliderCategory(const ColliderRecord& c, const PhysicsWorld::Impl& w);
int bodyCategory(const BodyRecord& b);
int categoryFilterMask(int category);

}  // namespace lh
