// The scene object "Navigation" with the arrow template "Generator" that route pieces copy.
#include "platform/content/ContentError.h"
#include "platform/content/MeshShapes.h"
#include "platform/content/ObjectReader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "world/NavigationPieces.h"
#include "world/WorldBuilding.h"

#include <glm/gtc/matrix_transform.hpp>

namespace lh::world {

namespace detail {
namespace {

// A flat chevron pointing along +y, lying in the x-y plane (the generator lays it flat).
lh::MeshData chevron() {
  lh::MeshData mesh;
  const lh::MeshData bar = lh::buildBox({{0.7f, 3.2f, 0.08f}, {}});
  for (const float side : {-1.0f, 1.0f}) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {side * 0.85f, 0.0f, 0.0f});
    // Each bar turns about its own middle before the shift: half its length times sin 35° is about
    // 0.92 m, just more than the 0.85 m offset, so the upper ends overlap on the centre line and
    // form the tip.
    m = glm::rotate(m, glm::radians(side * 35.0f), glm::vec3(0, 0, 1));
    appendTinted(mesh, bar, m, rgb(255, 200, 26));
  }
  return mesh;
}

}  // namespace

void addNavigationTemplate(Build& build) {
  const nlohmann::json entry = {{"name", "Navigation"},
                                {"children", nlohmann::json::array({generatorEntry()})}};
  // The callback would load resources named by an entry; this entry is meant to use none, so a
  // request for one is thrown as a content error.
  lh::ObjectReader reader("world builder", [](const std::string& path) -> const lh::GameObject& {
    throw lh::ContentError("world builder", "/instance", "no resource " + path + " is used here");
  });
  std::unique_ptr<lh::GameObject> tree = reader.build(entry, "");
  reader.resolveReferences(*tree);
  // The old object goes only after the new tree is built and resolved, so an exception from the
  // reader leaves the scene's navigation in place.
  if (lh::GameObject* old = build.scene.find("Navigation")) lh::destroy(*old);
  lh::GameObject& navigation = build.scene.adopt(std::move(tree));
  build.result.navigation = &navigation;
  // Without a renderer the template and result.navigation still exist; just the arrow's look is
  // left out.
  if (!build.renderer) return;
  lh::MeshRenderer& look = navigation.find("Generator/Arrow")->addComponent<lh::MeshRenderer>();
  look.mesh = build.renderer->createMesh(chevron());
  look.castShadows = false;
  look.sharedMaterials = {build.materials[static_cast<std::size_t>(Part::Lamps)]};
}

}  // namespace detail

}  // namespace lh::world
