/*
 * Changes the look of ground pieces as they enter and leave the trigger, with groundPiece
 * filtering both events so that they act on the same pieces.
 */
#include "jobs/CheckSplat.h"

#include "jobs/SplatChange.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"

namespace lh::jobs {

namespace {

// The ground piece's renderer and its detailed materials, when `other` is such a piece.
std::pair<lh::MeshRenderer*, SplatChange*> groundPiece(lh::Collider& other) {
  lh::GameObject& object = other.gameObject();
  // Anything off the ground layer gives two nulls, which makes both handlers do nothing.
  if (object.layer() != CheckSplat::kGroundLayer) return {nullptr, nullptr};
  return {object.getComponent<lh::MeshRenderer>(), object.getComponent<SplatChange>()};
}

}  // namespace

void CheckSplat::onTriggerEnter(lh::Collider& other) {
  auto [renderer, splat] = groundPiece(other);
  if (renderer && splat) renderer->sharedMaterials = splat->materials;
}

void CheckSplat::onTriggerExit(lh::Collider& other) {
  auto [renderer, splat] = groundPiece(other);
  // The whole list is replaced, so a piece with several detailed materials is left with one.
  if (renderer && splat) renderer->sharedMaterials = {grass};
}

}  // namespace lh::jobs
