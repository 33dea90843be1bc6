/*
 * Builds a flat ribbon along a spline and shows it on the component's own object. awake() takes
 * the parent's SplinePath, lets ribbonAlong make the triangles, uploads them and keeps the handle
 * in mesh_, which onDestroy() gives back to the renderer. If there is no render system, parent
 * spline or usable ribbon, awake() leaves the object as it was.
 */
#include "world/RouteLine.h"

#include "platform/content/MeshData.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/splines/SplineComponents.h"

#include <glm/geometric.hpp>

namespace lh::world {

namespace {

// Corners go round the outline, and the quad is split along a-c; their order sets which way it
// faces.
void addFace(lh::MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c,
             std::uint32_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

}  // namespace

lh::MeshData ribbonAlong(const lh::SplinePath& path, float width, float spacing) {
  lh::MeshData mesh;
  const std::vector<lh::SplineSample> samples = path.spline().divideBySpacing(spacing);
  // One cross-section spans no area, so the mesh stays empty and awake() stops there.
  if (samples.size() < 2) return mesh;
  // Each cross-section twice, once per facing, so the ribbon shows from above and below.
  for (const float facing : {1.0f, -1.0f}) {
    for (const lh::SplineSample& s : samples) {
      // The tangent's height is dropped so that the ribbon stays level from side to side on
      // slopes.
      glm::vec3 along{s.tangent.x, 0.0f, s.tangent.z};
      along = glm::length(along) > 0 ? glm::normalize(along) : glm::vec3(0, 0, 1);
      const glm::vec3 side = 0.5f * width * glm::cross(glm::vec3(0, 1, 0), along);
      for (const glm::vec3& p : {s.position - side, s.position + side}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back({0, facing, 0});
        mesh.uvs.push_back({0, s.relative});
      }
    }
  }
  const auto count = std::uint32_t(samples.size());
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    addFace(mesh, 2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1);  // (left, right) pairs, one way
    // Each facing has two vertices per sample, so the second set starts at 2 * count. With 3
    // samples, the first quads are 0, 2, 3, 1 and 6, 7, 9, 8: opposite winding to match the
    // opposite normals.
    const std::uint32_t o = 2 * count;
    addFace(mesh, o + 2 * i, o + 2 * i + 1, o + 2 * i + 3, o + 2 * i + 2);  // and the other
  }
  return mesh;
}

void RouteLine::awake() {
  lh::RenderSystem* system = lh::RenderSystem::current();
  const lh::GameObject* piece = gameObject().parent();
  const auto* path = piece ? piece->getComponent<lh::SplinePath>() : nullptr;
  if (!system || !path) return;
  const lh::MeshData ribbon = ribbonAlong(*path, width, kSpacing);
  if (ribbon.empty()) return;
  mesh_ = system->renderer().createMesh(ribbon);
  auto* look = gameObject().getComponent<lh::MeshRenderer>();
  if (!look) look = &gameObject().addComponent<lh::MeshRenderer>();
  look->mesh = mesh_;
  look->castShadows = false;
  look->sharedMaterials = {lh::materialNamed(kMaterial)};
}

void RouteLine::onDestroy() {
  // The handle is null when awake() returned early, and the render system may already be gone at
  // shutdown.
  if (lh::RenderSystem* system = lh::RenderSystem::current(); system && !mesh_.isNull())
    system->renderer().destroyMesh(mesh_);
}

}  // namespace lh::world
