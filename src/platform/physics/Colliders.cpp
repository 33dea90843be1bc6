// Colliders: their shapes, their place in a body's compound or as objects of their own, and the
// lookups from a Bullet object back to the collider a contact or hit belongs to.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/core/Log.h"
#include "platform/core/ParallelFor.h"
#include "platform/physics/WorldImpl.h"

namespace lh {

namespace {

constexpr float kPi = 3.14159265f;

bool isFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// NaN fails the comparisons; isFinite is there for infinity.
bool positive(glm::vec3 v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f && isFinite(v); }

// Returns false so that a builder can log and fail in one return statement.
bool reject(const char* why) {
  log::error(std::string("physics: collider rejected: ") + why);
  return false;
}

bool buildBox(ColliderRecord& c, const ColliderDef& def) {
  if (!positive(def.halfExtents)) return reject("box half extents must be > 0");
  c.shape = std::make_unique<btBoxShape>(toBt(def.halfExtents));
  // Half extents, so each side counts double: (1, 0.5, 2) is a 2 x 1 x 4 box with volume 8.
  c.volume = 8.0f * def.halfExtents.x * def.halfExtents.y * def.halfExtents.z;
  return true;
}

bool buildSphere(ColliderRecord& c, const ColliderDef& def) {
  if (!(def.radius > 0.0f) || !std::isfinite(def.radius)) return reject("radius must be > 0");
  c.shape = std::make_unique<btSphereShape>(def.radius);
  c.volume = 4.0f / 3.0f * kPi * def.radius * def.radius * def.radius;
  return true;
}

bool buildCapsule(ColliderRecord& c, const ColliderDef& def) {
  float r = def.radius;
  if (!(r > 0.0f) || !std::isfinite(def.height) || def.capsuleAxis < 0 || def.capsuleAxis > 2) {
    return reject("capsule needs radius > 0 and axis 0..2");
  }
  // Bullet measures the straight part only; a capsule shorter than its caps is a sphere.
  float straight = std::max(0.0f, def.height - 2.0f * r);
  if (def.capsuleAxis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, straight);
  if (def.capsuleAxis == 1) c.shape = std::make_unique<btCapsuleShape>(r, straight);
  if (def.capsuleAxis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, straight);
  // A cylinder for the straight part plus one sphere for the two caps.
  c.volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
  return true;
}

bool buildHull(ColliderRecord& c, const ColliderDef& def) {
  if (def.points.size() < 4) return reject("convex hull needs at least 4 points");
  auto hull = std::make_unique<btConvexHullShape>();
  for (glm::vec3 p : def.points) {
    if (!isFinite(p)) return reject("convex hull point is not finite");
    // The false skips recomputing the bounds per point; recalcLocalAabb does it once after the
    // loop.
    hull->addPoint(toBt(p), false);
  }
  hull->recalcLocalAabb();
  hull->setMargin(0.01f);  // Bullet grows hulls by their margin; keep them close to their points
  btVector3 lo, hi;
  hull->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  // Half the bounding box. The floor keeps the volume above zero, as updateMassProperties divides
  // by the sum of volumes.
  c.volume = std::max(1e-6f, 0.5f * size.x() * size.y() * size.z());  // roughly, for mass share
  c.shape = std::move(hull);
  return true;
}

bool validMesh(const ColliderDef& def) {
  if (!def.mesh || def.mesh->indices.empty() || def.mesh->indices.size() % 3 != 0) {
    return reject("triangle mesh needs three indices per triangle");
  }
  // Bullet follows the indices without checking them, so one out of range would read past the
  // vertices.
  for (uint32_t index : def.mesh->indices) {
    if (index >= def.mesh->points.size()) return reject("triangle mesh index out of range");
  }
  for (glm::vec3 p : def.mesh->points) {
    if (!isFinite(p)) return reject("triangle mesh vertex is not finite");
  }
  return true;
}

// Word-wise FNV-1a: the meshes are large and the hash is taken each time one enters the world.
uint64_t contentHash(const void* data, size_t bytes, uint64_t hash) {
  const auto* at = static_cast<const unsigned char*>(data);
  for (; bytes >= 8; bytes -= 8, at += 8) {
    uint64_t word;
    // Copied rather than cast, as the data need not be aligned for 8-byte reads.
    std::memcpy(&word, at, 8);
    hash = (hash ^ word) * 0x100000001b3ull;
  }
  // The rest that fills no word: 20 bytes are two words and four single bytes.
  for (; bytes > 0; --bytes, ++at) hash = (hash ^ *at) * 0x100000001b3ull;
  return hash;
}

bool sameTriangles(const TriangleMesh& a, const TriangleMesh& b) {
  // The pointer test spares comparing large arrays when a mesh is shared. Equality is by order, so
  // the same triangles listed differently count as another mesh.
  return &a == &b || (a.points == b.points && a.indices == b.indices);
}

// Bullet reads the triangles in place; its interface is not const, but a static mesh's tree
// only ever reads them (and the indices, all below the vertex count, read the same as ints).
void buildTree(MeshShape& built) {
  const TriangleMesh& triangles = *built.triangles;
  built.mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(triangles.indices.size() / 3),
      reinterpret_cast<int*>(const_cast<uint32_t*>(triangles.indices.data())),
      static_cast<int>(3 * sizeof(int)), static_cast<int>(triangles.points.size()),
      reinterpret_cast<btScalar*>(const_cast<glm::vec3*>(triangles.points.data())),
      static_cast<int>(sizeof(glm::vec3)));
  // Building the tree is the slow part, which is why it is done on the builder threads outside the
  // lock. The first true compresses the tree's bounds, the second builds it right here.
  built.shape = std::make_unique<btBvhTriangleMeshShape>(built.mesh.get(), true, true);
}

bool buildHeightField(ColliderRecord& c, const ColliderDef& def) {
  int rows = def.heightRows, columns = def.heightColumns;
  // Multiplied as size_t, so large row and column counts do not overflow an int before the
  // comparison.
  if (rows < 2 || columns < 2 || def.heights.size() != size_t(rows) * size_t(columns) ||
      !(def.heightSpacing.x > 0.0f) || !(def.heightSpacing.y > 0.0f)) {
    return reject("height field needs rows, columns >= 2, rows * columns heights, spacing > 0");
  }
  auto [lo, hi] = std::minmax_element(def.heights.begin(), def.heights.end());
  if (!std::isfinite(*lo) || !std::isfinite(*hi)) return reject("height is not finite");
  // Bullet keeps a pointer to the samples instead of copying them, so the record holds its own
  // copy. Leave c.heights alone while the shape exists.
  c.heights = def.heights;
  auto field = std::make_unique<btHeightfieldTerrainShape>(columns, rows, c.heights.data(), *lo,
                                                           *hi, 1, false);
  field->setLocalScaling(btVector3(def.heightSpacing.x, 1.0f, def.heightSpacing.y));
  // Bullet centres the field on its bounds; ours starts at sample (0, 0) and height 0.
  c.shapeOffset.setOrigin(btVector3(0.5f * (columns - 1) * def.heightSpacing.x, 0.5f * (*lo + *hi),
                                    0.5f * (rows - 1) * def.heightSpacing.y));
  c.shape = std::move(field);
  return true;
}

}  // namespace

// Fills c.shape and, for the solid kinds, c.volume, or returns false after the reason was logged.
// The caller then has to give the slot back.
bool PhysicsWorld::Impl::buildShape(ColliderRecord& c, const ColliderDef& shape) {
  switch (shape.kind) {
    case ShapeKind::Box:
      return buildBox(c, shape);
    case ShapeKind::Sphere:
      return buildSphere(c, shape);
    case ShapeKind::Capsule:
      return buildCapsule(c, shape);
    case ShapeKind::ConvexHull:
      return buildHull(c, shape);
    case ShapeKind::TriangleMesh:
      if (!validMesh(shape)) return false;
      // The triangles must have passed validMesh first, because the tree is built from them
      // unchecked. This may wait for the build.
      c.shape = meshShape(shape);
      return true;
    case ShapeKind::HeightField:
      return buildHeightField(c, shape);
  }
  return false;
}

// Finds or starts the one tree shared by meshes with equal content. The entry returned may still
// be building: call finish() on it before using its shape. Expects a mesh that is not null and
// whose indices are in range.
std::shared_ptr<MeshShape> PhysicsWorld::Impl::keptMesh(const ColliderDef& shape) {
  const TriangleMesh& triangles = *shape.mesh;
  const uint64_t hash =
      contentHash(triangles.indices.data(), triangles.indices.size() * sizeof(uint32_t),
                  contentHash(triangles.points.data(), triangles.points.size() * sizeof(glm::vec3),
                              0xcbf29ce484222325ull));
  // Several meshes can sit under one hash, so each candidate is compared in full.
  for (auto [at, end] = meshShapes.equal_range(hash); at != end; ++at) {
    if (sameTriangles(*at->second->triangles, triangles)) return at->second;
  }
  auto kept = std::make_shared<MeshShape>();
  kept->triangles = shape.mesh;
  // build() sets the future that finish() waits on, so it has to run before the entry can be found
  // in the map.
  meshBuilder.build(kept);
  return meshShapes.emplace(hash, std::move(kept))->second;
}

// Blocks until the tree is ready, building it on this thread if no builder has begun it.
std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::meshShape(const ColliderDef& shape) {
  std::shared_ptr<MeshShape> kept = keptMesh(shape);
  meshBuilder.finish(kept);
  // Shares the kept entry: the shape and its triangles live as long as any user of either.
  return std::shared_ptr<btCollisionShape>(kept, kept->shape.get());
}

// A head start for a mesh that is about to be needed: createCollider with the same triangles finds
// the entry through keptMesh and waits just for what is left of the build. Other shape kinds and
// unusable meshes are ignored without a message.
void PhysicsWorld::prepareShape(const ColliderDef& def) {
  if (def.kind != ShapeKind::TriangleMesh || !def.mesh || def.mesh->indices.empty() ||
      def.mesh->indices.size() % 3 != 0)
    return;
  const size_t vertexCount = def.mesh->points.size();
  if (std::any_of(def.mesh->indices.begin(), def.mesh->indices.end(),
                  [vertexCount](uint32_t index) { return index >= vertexCount; }))
    return;  // the collider itself reports it when it is made
  impl_->keptMesh(def);
}

// Queued jobs are dropped, while a build already running is finished, since the threads are
// joined. The join is outside the lock because run() has to take the mutex again before it can see
// stopping_.
MeshShapeBuilder::~MeshShapeBuilder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void MeshShapeBuilder::build(std::shared_ptr<MeshShape> shape) {
  Job job{std::move(shape), {}};
  // Set before the job is queued, as a builder thread may take and finish it straight away.
  job.shape->built = job.done.get_future().share();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A browser build without threads builds the tree at once, on the caller's frame.
  buildTree(*job.shape);
  job.done.set_value();
#else
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
    // Threads start on demand, up to one per waiting job: with one thread running and two jobs
    // queued, a second starts if helperThreads() allows it. If that is 0 no thread starts, and
    // finish() builds the job on its caller's thread.
    if (threads_.size() < std::min<std::size_t>(helperThreads(), queue_.size()))
      threads_.emplace_back([this] { run(); });
  }
  wake_.notify_one();
#endif
}

// Takes the job over if it is still queued, so the caller works instead of waiting behind other
// meshes; otherwise a builder has it, and the wait below covers the rest. Removing it under the
// lock makes sure that one thread alone builds it.
void MeshShapeBuilder::finish(const std::shared_ptr<MeshShape>& shape) {
  std::optional<Job> job;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(),
                               [&shape](const Job& j) { return j.shape == shape; });
    if (queued != queue_.end()) {
      job = std::move(*queued);
      queue_.erase(queued);
    }
  }
  if (job) {
    // Built after the lock is released, so builder threads can go on taking jobs.
    buildTree(*job->shape);
    job->done.set_value();
  }
  // Returns at once for a finished tree, and makes the shape written by another thread visible to
  // this one.
  shape->built.wait();
}

// The lock is held except while building. Stopping wins over queued work, so the destructor does
// not wait for the whole queue.
void MeshShapeBuilder::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    buildTree(*job.shape);
    job.done.set_value();
    lock.lock();
  }
}

// Chains body pose, local pose and shape offset. The body's own frame is used, not Bullet's
// centre-of-mass transform, because local poses are relative to the former. Without a body the
// local pose is already a world pose.
btTransform PhysicsWorld::Impl::colliderWorldTransform(const ColliderRecord& c) const {
  btTransform local = toBt(c.localPose) * c.shapeOffset;
  if (c.body == kNoSlot) return local;
  return toBt(readPose(bodies[c.body])) * local;
}

// The union of the solid children's layers: layers 0 and 3 give 1 | 8 = 9. Followers are separate
// objects and answer for their own layer.
void PhysicsWorld::Impl::refreshBodyLayers(BodyRecord& b) {
  uint32_t layers = 0;
  for (uint32_t slot : b.children) layers |= 1u << colliders[slot].layer;
  b.layers = layers;
}

// Makes a solid collider the last child of the body's compound. Does nothing if it is already in,
// as childIndex is -1 exactly while it is out.
void PhysicsWorld::Impl::attachToBody(ColliderRecord& c, BodyRecord& b) {
  if (c.childIndex >= 0) return;
  // Taken before the child is added, so it is the index the child is about to get; children grows
  // in step with it.
  c.childIndex = b.compound->getNumChildShapes();
  // The identity is a placeholder; updateMassProperties below gives the child its real place.
  b.compound->addChildShape(btTransform::getIdentity(), c.shape.get());
  b.children.push_back(c.slot);
  refreshBodyLayers(b);
  updateMassProperties(b);
  if (b.inWorld) {
    // The broad phase judged this body's pairs by its old layers and bounds.
    world->updateSingleAabb(b.rigid.get());
    refreshFiltering(b.rigid.get());
  }
}

void PhysicsWorld::Impl::detachFromBody(ColliderRecord& c, BodyRecord& b) {
  if (c.childIndex < 0) return;
  int index = c.childIndex;
  // Bullet fills the gap with the last child; mirror that in our index.
  b.compound->removeChildShapeByIndex(index);
  // With children 4, 7, 9, removing index 0 leaves 9, 7, and collider 9 now has index 0.
  uint32_t last = b.children.back();
  b.children[index] = last;
  colliders[last].childIndex = index;
  b.children.pop_back();
  // Must follow the swap: if the collider is itself the last child, the lines above have just set
  // its index again.
  c.childIndex = -1;
  refreshBodyLayers(b);
  updateMassProperties(b);
  if (b.inWorld) {
    // Contact points still name old child indices; drop them and let the next step redo them.
    world->updateSingleAabb(b.rigid.get());
    refreshFiltering(b.rigid.get());
  }
}

void PhysicsWorld::Impl::addStandalone(ColliderRecord& c) {
  if (c.inWorld) return;
  // Placed before it is added, since its body may have moved while the collider was out of the
  // world.
  c.object->setWorldTransform(colliderWorldTransform(c));
  int category = colliderCategory(c, *this);
  world->addCollisionObject(c.object.get(), category, categoryFilterMask(category));
  bool moving = c.body != kNoSlot && bodies[c.body].type != BodyType::Static;
  // Moving triggers must stay awake to be tested; static ones sleep so they cost nothing alone.
  c.object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  c.inWorld = true;
}

void PhysicsWorld::Impl::removeStandalone(ColliderRecord& c) {
  if (!c.inWorld) return;
  world->removeCollisionObject(c.object.get());
  c.inWorld = false;
}

// Does not touch the body's compound or lists. Detach the collider first, as destroyCollider does,
// or be about to free the body too, as destroyBody is.
void PhysicsWorld::Impl::releaseCollider(ColliderRecord& c) {
  removeStandalone(c);
  freeSlot(colliders, freeColliders, c.slot);
}

// Resolves a contact or hit to its collider. A standalone object names its collider directly; for
// a body the child index picks it, in the order that attachToBody and detachFromBody maintain.
const ColliderRecord* PhysicsWorld::Impl::colliderOf(const btCollisionObject* object,
                                                     int childIndex) const {
  auto role = static_cast<ObjectRole>(object->getUserIndex2());
  if (role == ObjectRole::Collider) return &colliders[object->getUserIndex()];
  if (role != ObjectRole::Body) return nullptr;
  const BodyRecord& b = bodies[object->getUserIndex()];
  if (childIndex >= 0 && size_t(childIndex) < b.children.size()) {
    return &colliders[b.children[childIndex]];
  }
  // Without a usable child index the answer is clear just for a body with one child; otherwise the
  // result is nullptr, which callers must expect.
  return b.children.size() == 1 ? &colliders[b.children[0]] : nullptr;
}

ColliderRecord* PhysicsWorld::Impl::colliderOf(const btCollisionObject* object, int childIndex) {
  return const_cast<ColliderRecord*>(std::as_const(*this).colliderOf(object, childIndex));
}

uint32_t PhysicsWorld::Impl::objectLayers(const btCollisionObject* object) const {
  auto role = static_cast<ObjectRole>(object->getUserIndex2());
  if (role == ObjectRole::Body) return bodies[object->getUserIndex()].layers;
  if (role == ObjectRole::Collider) return 1u << colliders[object->getUserIndex()].layer;
  return 0;
}

bool PhysicsWorld::Impl::passesQuery(const ColliderRecord& c, const QueryFilter& f) const {
  if (!c.alive || !c.enabled || ((f.layerMask >> c.layer) & 1u) == 0) return false;
  if (c.isTrigger && !f.hitTriggers) return false;
  // The generation is compared so that a stale id, whose slot now holds another body, excludes
  // nothing. The record is read after the index has matched.
  return f.ignoreBody.isNull() || c.body != f.ignoreBody.index ||
         bodies[c.body].generation != f.ignoreBody.generation;
}

// A null body id makes a static collider whose local pose is its world pose, while an id that no
// longer resolves fails with a null id. Solid colliders on a body join its compound; the
// standalone ones get a Bullet object of their own and, with a body, follow it.
ColliderId PhysicsWorld::createCollider(BodyId bodyId, const ColliderDef& def) {
  Impl& w = *impl_;
  BodyRecord* b = nullptr;
  if (!bodyId.isNull() && (b = w.body(bodyId)) == nullptr) return {};
  bool staticOnly = def.kind == ShapeKind::TriangleMesh || def.kind == ShapeKind::HeightField;
  if (b != nullptr && staticOnly) {
    log::error("physics: triangle meshes and height fields are static colliders without a body");
    return {};
  }
  if (def.layer < 0 || def.layer >= kLayerCount) {
    log::error("physics: collider layer must be 0..31, got " + std::to_string(def.layer));
    return {};
  }
  uint32_t slot = allocateSlot(w.colliders, w.freeColliders);
  ColliderRecord& c = w.colliders[slot];
  if (!w.buildShape(c, def) || !std::isfinite(def.localPose.position.x) ||
      glm::length(def.localPose.rotation) < 1e-6f) {
    // The slot was taken before the shape was built, so a failure has to hand it back.
    freeSlot(w.colliders, w.freeColliders, slot);
    return {};
  }
  c.alive = true;
  c.world = &w;
  c.kind = def.kind;
  c.localPose = Pose{def.localPose.position, glm::normalize(def.localPose.rotation)};
  c.isTrigger = def.isTrigger;
  c.worldGeometry = def.worldGeometry;
  c.layer = def.layer;
  c.friction = def.friction;
  c.restitution = def.restitution;
  c.userData = def.userData;
  c.shape->setUserPointer(&c);
  c.body = b ? b->slot : kNoSlot;
  if (c.isStandalone()) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(static_cast<int>(slot));
    c.object->setUserIndex2(static_cast<int>(ObjectRole::Collider));
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    bool moving = b != nullptr && b->type != BodyType::Static;
    // Kinematic even on a dynamic body: the collider is carried along by syncFollowers, not
    // simulated.
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Overlaps are still reported, but the solver does not push anything apart.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    if (b != nullptr) b->followers.push_back(slot);
    // On a body outside the world it is left out too; addBodyToWorld brings it in together with
    // the body.
    if (b == nullptr || b->inWorld) w.addStandalone(c);
  } else {
    w.attachToBody(c, *b);
  }
  return c.id();
}

void PhysicsWorld::destroyCollider(ColliderId id) {
  Impl& w = *impl_;
  ColliderRecord* c = w.collider(id);
  if (c == nullptr) return;
  // Ended first, while the collider can still be looked up by those told of it.
  w.endTouchesOf(c->slot);
  if (c->body != kNoSlot) {
    BodyRecord& b = w.bodies[c->body];
    // Both calls are harmless for the other sort: a follower has no child index to detach, and a
    // solid child is not in followers.
    w.detachFromBody(*c, b);
    std::erase(b.followers, c->slot);
  }
  w.releaseCollider(*c);
}

bool PhysicsWorld::isValid(ColliderId id) const { return impl_->collider(id) != nullptr; }

BodyId PhysicsWorld::colliderBody(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  return (c && c->body != kNoSlot) ? impl_->bodies[c->body].id() : BodyId{};
}

ShapeKind PhysicsWorld::shapeKind(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  return c ? c->kind : ShapeKind::Box;
}

// Disabling a solid collider takes it out of the compound, so the body's unchanged mass is shared
// anew among the rest and its inertia changes. Enabling appends it again, possibly under another
// child index.
void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
  Impl& w = *impl_;
  ColliderRecord* c = w.collider(id);
  if (c == nullptr || c->enabled == enabled) return;
  c->enabled = enabled;
  BodyRecord* b = c->body != kNoSlot ? &w.bodies[c->body] : nullptr;
  if (!enabled) {
    w.endTouchesOf(c->slot);
    if (c->isStandalone()) {
      w.removeStandalone(*c);
    } else {
      // b is set here, as a collider that is not standalone belongs to a body.
      w.detachFromBody(*c, *b);
    }
    return;
  }
  if (!c->isStandalone()) {
    w.attachToBody(*c, *b);
  } else if (b == nullptr || b->inWorld) {
    // A follower of a body outside the world just keeps its enabled flag, which addBodyToWorld
    // checks later.
    w.addStandalone(*c);
  }
}

bool PhysicsWorld::isColliderEnabled(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  return c && c->enabled;
}

Pose PhysicsWorld::colliderLocalPose(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  return c ? c->localPose : Pose{};
}

// For a collider without a body this sets the world pose. A near-zero rotation is ignored. A
// disabled solid collider keeps the new pose for when it is attached again.
void PhysicsWorld::setColliderLocalPose(ColliderId id, const Pose& local) {
  Impl& w = *impl_;
  ColliderRecord* c = w.collider(id);
  if (c == nullptr || glm::length(local.rotation) < 1e-6f) return;
  c->localPose = Pose{local.position, glm::normalize(local.rotation)};
  if (c->isStandalone()) {
    c->object->setWorldTransform(w.colliderWorldTransform(*c));
    if (c->inWorld) w.world->updateSingleAabb(c->object.get());
    return;
  }
  BodyRecord& b = w.bodies[c->body];
  // Moves the compound's child to the new pose and renews the inertia that depends on it.
  w.updateMassProperties(b);
  if (b.inWorld) {
    w.world->updateSingleAabb(b.rigid.get());
    // The body may have been resting on this collider, so it has to settle again.
    b.rigid->activate(true);
  }
}

// Leaves out the shape offset, so a height field reports its first sample's corner rather than
// Bullet's centre.
Pose PhysicsWorld::colliderWorldPose(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  if (c == nullptr) return Pose{};
  if (c->body == kNoSlot) return c->localPose;
  return composePose(impl_->readPose(impl_->bodies[c->body]), c->localPose);
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  return c ? c->layer : 0;
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
  Impl& w = *impl_;
  ColliderRecord* c = w.collider(id);
  if (c == nullptr || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
  c->layer = layer;
  if (c->isStandalone()) {
    if (c->inWorld) w.refreshFiltering(c->object.get());
    return;
  }
  BodyRecord& b = w.bodies[c->body];
  // The broad phase judges a body by the union of its layers, so that is rebuilt before the pairs
  // are filtered again.
  w.refreshBodyLayers(b);
  if (b.inWorld) w.refreshFiltering(b.rigid.get());
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  return c && c->isTrigger;
}

uint64_t PhysicsWorld::userData(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  return c ? c->userData : 0;
}
void PhysicsWorld::setUserData(ColliderId id, uint64_t data) {
  if (ColliderRecord* c = impl_->collider(id)) c->userData = data;
}

// Computed from the shape and the present pose instead of the broad phase, so it also works for a
// collider outside the world.
Bounds PhysicsWorld::colliderBounds(ColliderId id) const {
  const ColliderRecord* c = impl_->collider(id);
  if (c == nullptr) return Bounds{};
  btVector3 lo, hi;
  c->shape->getAabb(impl_->colliderWorldTransform(*c), lo, hi);
  return Bounds{toGlm(lo), toGlm(hi)};
}

bool PhysicsWorld::containsPoint(ColliderId id, glm::vec3 worldPoint) const {
  const ColliderRecord* c = impl_->collider(id);
  if (c == nullptr) return false;
  // Into the shape's own frame, so rotation needs no further care in the cases below.
  btVector3 local = impl_->colliderWorldTransform(*c).invXform(toBt(worldPoint));
  switch (c->kind) {
    case ShapeKind::Box: {
      btVector3 half = static_cast<const btBoxShape*>(c->shape.get())->getHalfExtentsWithMargin();
      return std::abs(local.x()) <= half.x() && std::abs(local.y()) <= half.y() &&
             std::abs(local.z()) <= half.z();
    }
    case ShapeKind::Sphere:
      return local.length() <= static_cast<const btSphereShape*>(c->shape.get())->getRadius();
    case ShapeKind::Capsule: {
      auto* capsule = static_cast<const btCapsuleShape*>(c->shape.get());
      int axis = capsule->getUpAxis();
      btVector3 onAxis(0, 0, 0);
      // Nearest point on the inner segment. With radius and half height 0.5 along y, (0.3, 0.8, 0)
      // is compared with (0, 0.5, 0): the distance is about 0.42, so it is inside.
      onAxis[axis] = std::clamp(local[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
      return (local - onAxis).length() <= capsule->getRadius();
    }
    default:
      // Hulls, meshes and height fields are tested by their world bounding box alone, so a point
      // beside the surface but within the box counts as inside.
      return colliderBounds(id).contains(worldPoint);
  }
}

std::vector<ColliderId> PhysicsWorld::colliders(BodyId id) const {
  std::vector<ColliderId> result;
  const BodyRecord* b = impl_->body(id);
  if (b == nullptr) return result;
  for (uint32_t slot : b->children) result.push_back(impl_->colliders[slot].id());
  // Picks up what the compound does not hold: followers and disabled solid colliders. It walks the
  // whole collider table, so the cost grows with the world and not with the body.
  for (const ColliderRecord& c : impl_->colliders) {
    if (c.alive && c.body == b->slot && c.childIndex < 0) result.push_back(c.id());
  }
  return result;
}

}  // namespace lh
