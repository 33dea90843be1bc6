#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/math/Angles.h"

#include <glm/gtc/matrix_transform.hpp>

namespace lh {

Transform* Transform::parent() const {
  GameObject* parentObject = owner_->parent();
  return parentObject ? &parentObject->transform() : nullptr;
}

void Transform::setLocalRotation(const glm::quat& value) { localRotation_ = glm::normalize(value); }

glm::vec3 Transform::localEulerAngles() const { return math::toEuler(localRotation_); }

void Transform::setLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = math::fromEuler(degrees);
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(glm::vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return math::toEuler(rotation()); }

void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(math::fromEuler(degrees)); }

void Transform::setPositionAndRotation(glm::vec3 world, const glm::quat& worldRotation) {
  setPosition(world);
  setRotation(worldRotation);
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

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
    setRotation(turn * rotation());
  } else {
    setLocalRotation(localRotation_ * turn);
  }
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  const glm::vec3 direction = target - position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  setRotation(math::lookRotation(direction, worldUp));
}

}  // namespace lh
