/*
 * Converts between a transform's local values and its world pose, which it keeps in a cache.
 * Setters store local values and call worldChanged, which marks the subtree stale; world getters
 * go through fresh, which recomputes the cache before they read it. World setters convert their
 * argument into the parent's space and pass it to the local setters, so the cache is derived from
 * local values alone. The parent is looked up through the owning GameObject and not stored here.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/math/Angles.h"

#include <glm/gtc/matrix_transform.hpp>

namespace lh {

Transform* Transform::parent() const {
  GameObject* parentObject = owner_->parent();
  return parentObject ? &parentObject->transform() : nullptr;
}

void Transform::setLocalPosition(glm::vec3 value) {
  if (value == localPosition_) return;  // bodies at rest write their pose back every step
  localPosition_ = value;
  worldChanged();
}

void Transform::setLocalRotation(const glm::quat& value) {
  const glm::quat normalized = glm::normalize(value);
  if (normalized == localRotation_) return;
  localRotation_ = normalized;
  worldChanged();
}

void Transform::setLocalScale(glm::vec3 value) {
  if (value == localScale_) return;
  localScale_ = value;
  worldChanged();
}

glm::vec3 Transform::localEulerAngles() const { return math::toEuler(localRotation_); }

void Transform::setLocalEulerAngles(glm::vec3 degrees) {
  setLocalRotation(math::fromEuler(degrees));
}

void Transform::worldChanged() {
  if (stale_) return;
  stale_ = true;
  for (const auto& child : owner_->children()) child->transform().worldChanged();
}

const Transform& Transform::fresh() const {
  if (!stale_) return *this;
  const glm::mat4 local = localMatrix();
  if (const Transform* p = parent()) {
    // The parent is refreshed first, climbing until a fresh ancestor is met. Clearing this flag
    // under a stale parent would break the rule that lets worldChanged stop early.
    const Transform& above = p->fresh();
    localToWorld_ = above.localToWorld_ * local;
    rotation_ = glm::normalize(above.rotation_ * localRotation_);
    lossyScale_ = above.lossyScale_ * localScale_;
  } else {
    localToWorld_ = local;
    rotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  stale_ = false;
  inverseStale_ = true;
  // Counts recomputations, not writes: three moves between two reads raise it by one.
  ++version_;
  return *this;
}

std::uint64_t Transform::worldVersion() const { return fresh().version_; }

glm::vec3 Transform::position() const { return glm::vec3(fresh().localToWorld_[3]); }

void Transform::setPosition(glm::vec3 world) {
  const Transform* p = parent();
  // With a parent at (10, 0, 0), unrotated and scaled by 2, world (14, 0, 0) is stored as local
  // (2, 0, 0).
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const { return fresh().rotation_; }

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parent();
  // Solves parent * local = world for local, the reverse of the product in fresh().
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return math::toEuler(rotation()); }

void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(math::fromEuler(degrees)); }

void Transform::setPositionAndRotation(glm::vec3 world, const glm::quat& worldRotation) {
  setPosition(world);
  setRotation(worldRotation);
}

glm::vec3 Transform::lossyScale() const { return fresh().lossyScale_; }

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::worldToLocalMatrix() const {
  // This must run before the test, since a recompute is what sets inverseStale_. The inverse
  // itself waits until somebody asks for it.
  fresh();
  if (inverseStale_) {
    worldToLocal_ = glm::inverse(localToWorld_);
    inverseStale_ = false;
  }
  return worldToLocal_;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

glm::vec3 Transform::transformDirection(glm::vec3 local) const { return rotation() * local; }

glm::vec3 Transform::inverseTransformDirection(glm::vec3 world) const {
  return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::transformVector(glm::vec3 local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0));
}

glm::vec3 Transform::forward() const { return rotation() * math::forward; }
glm::vec3 Transform::right() const { return rotation() * math::right; }
glm::vec3 Transform::up() const { return rotation() * math::up; }

void Transform::translate(glm::vec3 offset, bool inLocalAxes) {
  setPosition(position() + (inLocalAxes ? transformDirection(offset) : offset));
}

void Transform::rotate(glm::vec3 degrees, bool inWorldAxes) {
  const glm::quat turn = math::fromEuler(degrees);
  if (inWorldAxes) {
    // Multiplying on the left turns about the world axes; the local branch multiplies on the right
    // instead.
    setRotation(turn * rotation());
  } else {
    setLocalRotation(localRotation_ * turn);
  }
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 direction = target - position();
  // The length is squared, so a target within about 1e-6 units gives no usable direction and the
  // rotation stays.
  if (glm::dot(direction, direction) < 1e-12f) return;
  setRotation(math::lookRotation(direction, worldUp));
}

}  // namespace lh
