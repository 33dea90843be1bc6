/*
 * Fills in body and collider definitions for the physics tests and steps their worlds. The
 * builders start from the platform's defaults and set just a few fields, so a test can change the
 * returned definition before handing it to a world. Only addGround() and stepFor() touch a world
 * themselves.
 */
#pragma once
// Small worlds the physics tests share: a ground slab and boxes dropped onto it.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsWorld.h"

namespace lh::test {

inline BodyDef bodyAt(glm::vec3 position, BodyType type = BodyType::Dynamic, float mass = 1.0f) {
  BodyDef def = defaultBodyDef();
  def.type = type;
  def.pose.position = position;
  def.mass = mass;
  return def;
}

// Half extents reach from the centre to each face: {1, 0.5, 2} is a box of 2 x 1 x 4 m.
inline ColliderDef boxShape(glm::vec3 halfExtents, int layer = 0) {
  ColliderDef def = defaultColliderDef(ShapeKind::Box);
  def.halfExtents = halfExtents;
  def.layer = layer;
  return def;
}

inline ColliderDef sphereShape(float radius, int layer = 0) {
  ColliderDef def = defaultColliderDef(ShapeKind::Sphere);
  def.radius = radius;
  def.layer = layer;
  return def;
}

// The centre is a local pose: an offset on a body, a world position without one.
inline ColliderDef triggerBox(glm::vec3 center, glm::vec3 halfExtents, int layer = 0) {
  ColliderDef def = boxShape(halfExtents, layer);
  def.localPose.position = center;
  def.isTrigger = true;
  return def;
}

// A 100 x 1 x 100 m static slab whose top face is y = 0.
inline ColliderId addGround(PhysicsWorld& world, int layer = 0) {
  ColliderDef def = boxShape({50.0f, 0.5f, 50.0f}, layer);
  def.localPose.position = {0.0f, -0.5f, 0.0f};
  return world.createCollider(BodyId{}, def);
}

// A flat square of 2 * cells * cells triangles at height y, centred on the origin.
inline ColliderDef flatMesh(int cells, float size, float y = 0.0f) {
  ColliderDef def = defaultColliderDef(ShapeKind::TriangleMesh);
  TriangleMesh mesh;
  float step = size / cells;
  for (int row = 0; row <= cells; ++row) {
    for (int col = 0; col <= cells; ++col) {
      mesh.points.push_back({-0.5f * size + col * step, y, -0.5f * size + row * step});
    }
  }
  // A row holds cells + 1 points, so with 2 cells at(1, 0) is point 3.
  auto at = [cells](int row, int col) { return uint32_t(row * (cells + 1) + col); };
  for (int row = 0; row < cells; ++row) {
    for (int col = 0; col < cells; ++col) {
      // Both triangles of a cell are wound so that their normals point up, towards +y.
      mesh.indices.insert(mesh.indices.end(), {at(row, col), at(row + 1, col), at(row, col + 1)});
      mesh.indices.insert(mesh.indices.end(),
                          {at(row, col + 1), at(row + 1, col), at(row + 1, col + 1)});
    }
  }
  def.mesh = std::make_shared<const TriangleMesh>(std::move(mesh));
  return def;
}

inline void stepFor(PhysicsWorld& world, float seconds) {
  // Adding 0.5 rounds to the nearest step, so a quotient of 119.99 still gives 120 steps.
  int steps = static_cast<int>(seconds / world.fixedStep() + 0.5f);
  for (int i = 0; i < steps; ++i) world.step();
}

}  // namespace lh::test
