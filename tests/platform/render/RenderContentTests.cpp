/*
 * Builds scenes from the fixture content folder and checks what their mesh renderers end up
 * holding. The scene loader creates the components registered in SetUp, and these turn
 * descriptions into handles that the tests look up in the renderer. The renderer runs on a null
 * device, so no graphics context is needed. The engine, the component registry and the assets
 * folder are shared by the whole process, which is why the folder and the components are set up
 * before a scene is built.
 */
#include "platform/content/ContentError.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Paths.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lh {
namespace {

class RenderContent : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    paths::setAssetsFolder(LONGHAUL_TEST_FIXTURES "/content");
    registerRenderComponents(ComponentRegistry::instance());
    renderer = std::make_unique<Renderer>(makeNullDevice());
    system = std::make_unique<RenderSystem>(*renderer, [] { return glm::ivec2(64, 64); });
  }
  void TearDown() override {
    Engine::instance().reset();
    // The system works on the renderer by reference, so it goes first; the renderer follows with
    // the fixture.
    system.reset();
    paths::setAssetsFolder("");
  }
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;
};

TEST_F(RenderContent, FilesDescribeMeshesAndMaterialsThatAreSharedWhereAlike) {
  std::unique_ptr<Scene> scene = scenes::build("Drawn");
  MeshRenderer* a = scene->find("A")->getComponent<MeshRenderer>();
  MeshRenderer* b = scene->find("B")->getComponent<MeshRenderer>();
  MeshRenderer* c = scene->find("C")->getComponent<MeshRenderer>();
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->mesh, b->mesh) << "one mesh for one description";
  EXPECT_NE(a->mesh, c->mesh);
  const Aabb* bounds = renderer->meshBounds(a->mesh);
  ASSERT_NE(bounds, nullptr);
  EXPECT_NEAR(bounds->max.z - bounds->min.z, 3, 1e-4);

  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "a named material is shared";
  const MaterialDesc* paint = renderer->material(a->sharedMaterial());
  ASSERT_NE(paint, nullptr);
  EXPECT_FLOAT_EQ(paint->color("_Color").r, 0.8f);
  EXPECT_FLOAT_EQ(paint->getFloat("_Glossiness"), 0.7f);
  EXPECT_TRUE(paint->texture("_DetailAlbedoMap"));
  EXPECT_EQ(renderer->material(c->sharedMaterial())->shader, "Unlit");
  // Asking by path again must give the handle the material already holds, not a second upload.
  EXPECT_EQ(textureResource("Paint/Stripes"), paint->texture("_DetailAlbedoMap"))
      << "textures load once";
  EXPECT_FALSE(textureResource("Paint/Missing"));
}

TEST_F(RenderContent, UnknownMaterialIsRefusedWithItsName) {
  try {
    scenes::build("BadMaterial");
    // Reached only when the build did not throw; the test is about the error naming both the field
    // and the missing material.
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("sharedMaterials"));
    EXPECT_THAT(e.what(), ::testing::HasSubstr("no material 'Nope'"));
  }
}

}  // namespace
}  // namespace lh
