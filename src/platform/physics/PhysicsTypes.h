#pragma once
#include "platform/core/Layers.h"
// Plain data of the physics world: handles, definitions, events and query results.
// Units: metres, seconds, kilograms, newtons. Angles in definitions are degrees; angular
// velocities are radians per second (a rate, as every physics engine reports it).
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace lh {

// A handle names a slot in the world plus the generation that slot had when the object was made.
// Once the object is destroyed the slot's generation moves on, so an old handle reads as invalid
// instead of reaching whatever reuses the slot. Generation 0 is the null handle.
template <class Tag>
struct PhysicsHandle {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool isNull() const { return generation == 0; }
  friend bool operator==(PhysicsHandle a, PhysicsHandle b) = default;
};
using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using JointId = PhysicsHandle<struct JointTag>;

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Applies `local` inside `parent`: the pose of a child given its parent's world pose.
Pose composePose(const Pose& parent, const Pose& local);

// Layers 0..31; a mask has bit n set for layer n.
constexpr int kLayerCount = 32;
// kAllLayers comes from platform/core/Layers.h.

struct WorldDef {
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float fixedStep = 1.0f / 120.0f;  // what step() without an argument advances
  int solverIterations = 10;
};
WorldDef defaultWorldDef();

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  Pose pose;
  float mass = 1.0f;  // dynamic bodies only; must be > 0
  // Damping as a rate: each step velocity is scaled by max(0, 1 - drag * dt), so a drag of 0
  // keeps velocity and a large drag stops the body within a step.
  float linearDrag = 0.0f;
  float angularDrag = 0.05f;
  glm::vec3 centerOfMass{0.0f};  // in the body's frame
  glm::vec3 linearVelocity{0.0f};
  glm::vec3 angularVelocity{0.0f};
  bool allowSleep = true;
  float sleepLinearSpeed = 0.05f;   // m/s below which, for two seconds, a body may sleep
  float sleepAngularSpeed = 0.08f;  // rad/s likewise
  bool useGravity = true;
  uint64_t userData = 0;
};
BodyDef defaultBodyDef();

enum class ShapeKind { Box, Sphere, Capsule, ConvexHull, TriangleMesh, HeightField };

// A triangle mesh's vertices and its triangles, three indices each. Never changed once made and
// shared, not copied: the collider that gives it and the world's kept shape hold the same one,
// for a region's roads and buildings come to megabytes.
struct TriangleMesh {
  std::vector<glm::vec3> points;
  std::vector<uint32_t> indices;
};

struct ColliderDef {
  ShapeKind kind = ShapeKind::Box;
  Pose localPose;               // in the body's frame; the world pose for a collider without a body
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float height = 2.0f;          // capsule, end to end including both caps
  int capsuleAxis = 1;          // 0 x, 1 y, 2 z
  std::vector<glm::vec3> points;             // convex hull
  std::shared_ptr<const TriangleMesh> mesh;  // triangle mesh
  // Height field: rows along z, columns along x, heights row by row; sample (0, 0) sits at the
  // collider's local origin and the field extends towards +x and +z.
  int heightRows = 0;
  int heightColumns = 0;
  glm::vec2 heightSpacing{1.0f};  // x, z distance between samples
  std::vector<float> heights;
  bool isTrigger = false;
  // Road and terrain meshes set this: triggers never test against such colliders (a trigger
  // testing a large mesh every step costs more than all the rest of a step).
  bool worldGeometry = false;
  int layer = 0;
  float friction = 0.6f;     // averaged with the other collider's
  float restitution = 0.0f;  // averaged likewise
  uint64_t userData = 0;
};
ColliderDef defaultColliderDef(ShapeKind kind);

// How a joint treats one axis of motion.
enum class JointMotion { Locked, Limited, Free };

// A spring and damper pulling one angular axis towards the drive target. maxForce caps the
// spring's torque (N m); infinity leaves it uncapped.
struct JointDrive {
  float spring = 0.0f;
  float damper = 0.0f;
  float maxForce = std::numeric_limits<float>::infinity();
};

// A six-axis joint. Its frame sits at `anchor` in body's frame, turned by `axes`; the connected
// side is `connectedAnchor` in the connected body's frame (or in the world without one). The
// angular zero is the bodies' relative rotation when the joint is made, so build it with the
// bodies posed as they should rest.
struct JointDef {
  BodyId body;
  BodyId connectedBody;  // null: the joint holds the body to the world
  glm::vec3 anchor{0.0f};
  glm::vec3 connectedAnchor{0.0f};
  glm::quat axes{1.0f, 0.0f, 0.0f, 0.0f};
  std::array<JointMotion, 3> linearMotion{JointMotion::Locked, JointMotion::Locked,
                                          JointMotion::Locked};
  std::array<JointMotion, 3> angularMotion{JointMotion::Locked, JointMotion::Locked,
                                           JointMotion::Locked};
  glm::vec3 linearLower{0.0f}, linearUpper{0.0f};    // metres, for Limited axes
  glm::vec3 angularLower{0.0f}, angularUpper{0.0f};  // degrees; the y limit must lie in -90..90
  std::array<JointDrive, 3> angularDrives{};         // x, y, z
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};  // of the connected side in the joint frame
  float breakForce = std::numeric_limits<float>::infinity();  // N; the joint breaks above it
  bool collideConnected = false;
};
JointDef defaultJointDef();

enum class TriggerEventKind { Enter, Stay, Exit };

// One trigger collider and one other collider. Enter comes on the first step they overlap, Stay
// on every later step while they still do, Exit on the first step they no longer do (or after
// either was removed or disabled while inside; its handle is then stale but its user data holds).
struct TriggerEvent {
  TriggerEventKind kind = TriggerEventKind::Enter;
  ColliderId trigger;
  ColliderId other;
  BodyId triggerBody;  // null when the collider has no body
  BodyId otherBody;
  uint64_t triggerUserData = 0;
  uint64_t otherUserData = 0;
};

enum class CollisionEventKind { Enter, Exit };

struct ContactPoint {
  glm::vec3 point{0.0f};    // world position, halfway between the surfaces
  glm::vec3 normal{0.0f};   // world direction from collider B towards collider A
  float separation = 0.0f;  // negative when the surfaces overlap
};

// Two solid colliders began or stopped touching. relativeVelocity is A's velocity minus B's
// before the step that brought them together, so it measures the impact, not what is left of it.
struct CollisionEvent {
  CollisionEventKind kind = CollisionEventKind::Enter;
  ColliderId colliderA, colliderB;
  BodyId bodyA, bodyB;
  uint64_t userDataA = 0, userDataB = 0;
  glm::vec3 relativeVelocity{0.0f};
  int contactCount = 0;  // enter only
  std::array<ContactPoint, 4> contacts{};
};

struct JointBreakEvent {
  JointId joint;
};

// Which colliders a query sees.
struct QueryFilter {
  uint32_t layerMask = kAllLayers;
  bool hitTriggers = false;
  BodyId ignoreBody;  // e.g. a vehicle's own body under its wheel rays
};

struct RayHit {
  ColliderId collider;
  BodyId body;
  uint64_t userData = 0;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

struct Bounds {
  glm::vec3 min{0.0f}, max{0.0f};
  bool contains(glm::vec3 p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
  }
};

}  // namespace lh
