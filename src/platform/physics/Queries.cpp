// Ray, sphere-overlap and sphere-sweep queries. The broad phase rejects whole objects by layers
// first; the narrow phase then checks the one collider that was hit.
#include <algorithm>
#include <cmath>

#include "platform/physics/WorldImpl.h"

namespace lh {

namespace {

using Impl = PhysicsWorld::Impl;

// Whether any collider of the object could pass the filter (cheap, per broad-phase proxy).
bool objectMayPass(const Impl& w, const btCollisionObject* o, const QueryFilter& f) {
  // Used by the three collectors before any shape is tested. Passing means only that some collider
  // may qualify; passesQuery later judges the one actually hit.
  auto role = static_cast<ObjectRole>(o->getUserIndex2());
  uint32_t body = kNoSlot;
  if (role == ObjectRole::Body) {
    body = static_cast<uint32_t>(o->getUserIndex());
  } else if (role == ObjectRole::Collider) {
    const ColliderRecord& c = w.colliders[o->getUserIndex()];
    if (c.isTrigger && !f.hitTriggers) return false;
    body = c.body;
  } else {
    // Objects with neither role have no record to report, so queries skip them.
    return false;
  }
  // The generation is compared as well as the slot, so a stale ignoreBody does not hide a newer
  // body that took over its slot.
  if (!f.ignoreBody.isNull() && body == f.ignoreBody.index &&
      w.bodies[body].generation == f.ignoreBody.generation) {
    return false;
  }
  // One matching layer among the object's colliders is enough here.
  return (w.objectLayers(o) & f.layerMask) != 0;
}

// Builds the public hit from a record. A loose collider yields a null body, and the normal is
// brought to unit length.
RayHit makeHit(const Impl& w, const ColliderRecord& c, glm::vec3 point, glm::vec3 normal,
               float distance) {
  RayHit hit;
  hit.collider = c.id();
  hit.body = c.body != kNoSlot ? w.bodies[c.body].id() : BodyId{};
  hit.userData = c.userData;
  hit.point = point;
  hit.normal = glm::normalize(normal);
  hit.distance = distance;
  return hit;
}

// Compound children report their index as the "triangle" of the hit.
int childOf(const btCollisionWorld::LocalShapeInfo* info) {
  // Bullet marks a compound child with shape part -1 and puts the child's index in the triangle
  // field. For a mesh the part is a real one and the triangle number must not be taken for a
  // child, hence -1.
  return (info != nullptr && info->m_shapePart == -1) ? info->m_triangleIndex : -1;
}

// Gathers ray hits in one of two modes: the nearest alone, or all of them. Bullet skips what lies
// beyond m_closestHitFraction, so whether that value shrinks decides the mode.
class RayCollector : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const Impl& w, const QueryFilter& f, glm::vec3 from, glm::vec3 to, bool all)
      : w_(w), filter_(f), from_(from), to_(to), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectMayPass(w_, static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const ColliderRecord* c = w_.colliderOf(r.m_collisionObject, childOf(r.m_localShapeInfo));
    // Handing back the unchanged fraction lets the ray pass through a rejected collider and reach
    // what is behind it.
    if (c == nullptr || !w_.passesQuery(*c, filter_)) return m_closestHitFraction;
    // Bullet says by flag which frame the normal is in; a local one is turned by the object's
    // rotation.
    glm::vec3 normal =
        normalInWorld
            ? toGlm(r.m_hitNormalLocal)
            : toGlm(r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    float fraction = r.m_hitFraction;
    // The fraction runs from 0 at the start to 1 at the end: 0.25 of a 20 unit ray is a distance
    // of 5.
    RayHit hit = makeHit(w_, *c, glm::mix(from_, to_, fraction), normal,
                         fraction * glm::length(to_ - from_));
    m_collisionObject = r.m_collisionObject;
    if (all_) {
      hits.push_back(hit);
      return m_closestHitFraction;  // keep the full length open
    }
    // Shrinking the limit makes Bullet report nearer hits from here on, so a later hit can simply
    // replace this one.
    m_closestHitFraction = fraction;
    hits.assign(1, hit);
    return fraction;
  }

  std::vector<RayHit> hits;

 private:
  const Impl& w_;
  QueryFilter filter_;
  glm::vec3 from_, to_;
  bool all_;
};

// Collects the slots of colliders touching the probe. Bullet reports contact points, so one
// collider can appear several times; overlapSphere removes the repeats.
class OverlapCollector : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const Impl& w, const QueryFilter& f, const btCollisionObject* probe)
      : w_(w), filter_(f), probe_(probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectMayPass(w_, static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
  }

  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap: Bullet also reports points that are close without touching.
    if (p.getDistance() > 0.0f) return 0;
    // Bullet may pass the probe as either side. The child index has to be taken from the same side
    // as the other object, or the wrong collider would be looked up.
    bool probeFirst = w0->getCollisionObject() == probe_;
    const btCollisionObject* other =
        probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    const ColliderRecord* c = w_.colliderOf(other, probeFirst ? index1 : index0);
    if (c != nullptr && w_.passesQuery(*c, filter_)) found.push_back(c->slot);
    return 0;
  }

  std::vector<uint32_t> found;

 private:
  const Impl& w_;
  QueryFilter filter_;
  const btCollisionObject* probe_;
};

// Keeps the nearest accepted hit of a sweep, narrowing the limit as RayCollector does in its
// nearest mode.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(const Impl& w, const QueryFilter& f) : w_(w), filter_(f) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectMayPass(w_, static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const ColliderRecord* c = w_.colliderOf(r.m_hitCollisionObject, childOf(r.m_localShapeInfo));
    if (c == nullptr || !w_.passesQuery(*c, filter_)) return m_closestHitFraction;
    glm::vec3 normal =
        normalInWorld
            ? toGlm(r.m_hitNormalLocal)
            : toGlm(r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
    m_closestHitFraction = r.m_hitFraction;
    // Despite its name, m_hitPointLocal is in world space for convex sweeps. The distance stays 0
    // here because the collector does not know the sweep's length; sphereCast fills it in.
    hit = makeHit(w_, *c, toGlm(r.m_hitPointLocal), normal, 0.0f);
    fraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  std::optional<RayHit> hit;
  float fraction = 1.0f;

 private:
  const Impl& w_;
  QueryFilter filter_;
};

// Shared guard of the ray and sweep queries. One NaN or infinite component spoils the sum, so a
// single isfinite covers the origin. The length test keeps normalize from dividing by zero, and an
// endless distance would give no usable end point.
bool usableRay(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
  return std::isfinite(origin.x + origin.y + origin.z) && glm::length(direction) > 1e-9f &&
         maxDistance > 0.0f && std::isfinite(maxDistance);
}

}  // namespace

std::optional<RayHit> PhysicsWorld::rayCast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, const QueryFilter& filter) const {
  if (!usableRay(origin, direction, maxDistance)) return std::nullopt;
  // Normalizing makes maxDistance a length in world units whatever the direction's own length:
  // (0,0,5) with 10 ends 10 units away.
  glm::vec3 to = origin + glm::normalize(direction) * maxDistance;
  RayCollector collector(*impl_, filter, origin, to, false);
  impl_->world->rayTest(toBt(origin), toBt(to), collector);
  if (collector.hits.empty()) return std::nullopt;
  return collector.hits.front();
}

std::vector<RayHit> PhysicsWorld::rayCastAll(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, const QueryFilter& filter) const {
  if (!usableRay(origin, direction, maxDistance)) return {};
  glm::vec3 to = origin + glm::normalize(direction) * maxDistance;
  RayCollector collector(*impl_, filter, origin, to, true);
  impl_->world->rayTest(toBt(origin), toBt(to), collector);
  // Bullet reports hits in the order it visits objects, not by distance. The stable sort keeps
  // hits at equal distance in reported order.
  std::stable_sort(collector.hits.begin(), collector.hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return collector.hits;
}

std::vector<ColliderId> PhysicsWorld::overlapSphere(glm::vec3 center, float radius,
                                                    const QueryFilter& filter) const {
  if (!(radius > 0.0f) || !std::isfinite(center.x + center.y + center.z)) return {};
  // Shape and probe live on the stack and are not added to the world; contactTest uses them during
  // the call alone.
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCollector collector(*impl_, filter, &probe);
  impl_->world->contactTest(&probe, collector);
  // unique removes adjacent repeats only, so sorting must come first: slots 7, 3, 7, 3 become 3,
  // 7. It also gives the order by index.
  std::sort(collector.found.begin(), collector.found.end());
  collector.found.erase(std::unique(collector.found.begin(), collector.found.end()),
                        collector.found.end());
  std::vector<ColliderId> result;
  for (uint32_t slot : collector.found) result.push_back(impl_->colliders[slot].id());
  return result;
}

std::optional<RayHit> PhysicsWorld::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float maxDistance, const QueryFilter& filter) const {
  if (!usableRay(origin, direction, maxDistance) || !(radius > 0.0f)) return std::nullopt;
  glm::vec3 to = origin + glm::normalize(direction) * maxDistance;
  btSphereShape sphere(radius);
  SweepCollector collector(*impl_, filter);
  // Identical rotations at both ends make this a pure translation.
  impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), toBt(origin)),
                                btTransform(btQuaternion::getIdentity(), toBt(to)), collector);
  if (!collector.hit) return std::nullopt;
  RayHit hit = *collector.hit;
  // How far the sphere's centre travels until contact, not the distance from origin to the hit
  // point: fraction 0.25 of 8 units gives 2.
  hit.distance = collector.fraction * maxDistance;
  return hit;
}

}  // namespace lh
