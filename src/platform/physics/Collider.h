#pragma once
// The base of the collider components: a collider on an object with a Rigidbody, or below one,
// is part of that body; a collider with no Rigidbody above it is static. The shapes derive.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace lh {

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's frame

  ColliderId collider() const { return collider_; }
  // The body this collider belongs to (its own object's or an ancestor's), or nullptr.
  Rigidbody* attachedRigidbody() const { return attached_.get(); }
  Bounds bounds() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  // Fills the shape part of the definition, in world units (scale applied).
  virtual bool describe(ColliderDef& def) const = 0;
  // The object's scale as a shape sees it (mirroring does not turn a shape inside out).
  glm::vec3 absoluteScale() const;

 private:
  friend class PhysicsSystem;
  ColliderId collider_;
  bool shapePrepared_ = false;  // its triangle tree was handed to the builder threads
  Ref<Rigidbody> attached_;
  Pose written_;
};

// The other side of a collision, as a component sees it.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
  glm::vec3 relativeVelocity{0.0f};    // this side's velocity minus the other's, before impact
  std::vector<ContactPoint> contacts;  // normals point towards this side
};

}  // namespace lh
