#pragma once
// Position, rotation and scale of a GameObject relative to its parent, with world-space views.
// World values are cached: a change of local values (or of the parent) marks the transform and
// its whole subtree stale, and the next world read recomputes the chain from the nearest fresh
// ancestor. Most objects never move, so most world reads are a copy.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace lh {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  // The parent's transform, or nullptr at a root.
  Transform* parent() const;

  glm::vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(glm::vec3 value);
  glm::quat localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& value);
  glm::vec3 localScale() const { return localScale_; }
  void setLocalScale(glm::vec3 value);
  // Euler angles in degrees, each read back in [0, 360).
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  void setPosition(glm::vec3 world);
  glm::quat rotation() const;
  void setRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  // Sets world position and rotation in one go (teleports, spawns).
  void setPositionAndRotation(glm::vec3 world, const glm::quat& worldRotation);
  // World scale, ignoring any skew from rotated non-uniform parents.
  glm::vec3 lossyScale() const;

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const { return fresh().localToWorld_; }
  glm::mat4 worldToLocalMatrix() const;
  // Grows whenever the world pose may have changed (this object or an ancestor moved, or it was
  // re-parented): a reader that keeps the last value it saw knows when to read again.
  std::uint64_t worldVersion() const;

  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  // Directions are rotated only; vectors are rotated and scaled.
  glm::vec3 transformDirection(glm::vec3 local) const;
  glm::vec3 inverseTransformDirection(glm::vec3 world) const;
  glm::vec3 transformVector(glm::vec3 local) const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // Moves by an offset in world space, or in local axes when `inLocalAxes`.
  void translate(glm::vec3 offset, bool inLocalAxes = false);
  // Turns by Euler degrees about the local axes, or about the world axes when `inWorldAxes`.
  void rotate(glm::vec3 degrees, bool inWorldAxes = false);
  // Turns so that forward points at `target` with up as close to `worldUp` as it can be.
  void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

 private:
  friend class GameObject;
  // Marks this transform and every descendant stale (GameObject calls it on re-parenting).
  void worldChanged();
  // Brings the cache in line with the local values and the parent's world values.
  const Transform& fresh() const;

  GameObject* owner_;
  glm::vec3 localPosition_{0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1};

  // The cache; `stale_` on a transform implies it on all its descendants, which lets
  // worldChanged stop at a subtree that is already stale.
  mutable glm::mat4 localToWorld_{1};
  mutable glm::mat4 worldToLocal_{1};
  mutable glm::quat rotation_{1, 0, 0, 0};
  mutable glm::vec3 lossyScale_{1};
  mutable std::uint64_t version_ = 0;
  mutable bool stale_ = true;
  mutable bool inverseStale_ = true;
};

}  // namespace lh
