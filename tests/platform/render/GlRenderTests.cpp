// Pictures from the GL device, read back and checked region by region. They run on SDL's
// offscreen driver (EGL, no display) and skip when no GL context can be made.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/render/DebugMeshes.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace lh {
namespace {

constexpr glm::ivec2 kSize{160, 120};

glm::mat4 at(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
  glm::mat4 world(1.0f);
  world[0][0] = scale.x;
  world[1][1] = scale.y;
  world[2][2] = scale.z;
  world[3] = glm::vec4(position, 1.0f);
  return world;
}

int brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }

class GlRender : public ::testing::Test {
 protected:
  void SetUp() override { open(false); }

  void open(bool gles) {
    WindowDesc desc;
    desc.width = kSize.x;
    desc.height = kSize.y;
    desc.vsync = false;
    desc.highDpi = false;
    desc.preferGles = gles;
    window = Window::open(desc);
    if (!window) GTEST_SKIP() << "no GL context (no display? try SDL_VIDEODRIVER=offscreen)";
    std::unique_ptr<RenderDevice> device = makeGlDevice(*window);
    if (!device) GTEST_SKIP() << "GL context too old: " << window->glDescription();
    renderer = std::make_unique<Renderer>(std::move(device));
    renderer->sun().shadows = ShadowMode::Off;
    box = renderer->createMesh(debugmesh::box({1, 1, 1}));
  }

  MaterialHandle material(const char* shader, glm::vec4 color, glm::vec4 emission = glm::vec4(0)) {
    MaterialDesc desc;
    desc.shader = shader;
    desc.setColor("_Color", color);
    desc.setColor("_EmisColor", emission);
    return renderer->createMaterial(desc);
  }

  Image frame() {
    renderer->renderFrame(window->drawableSize());
    Image image;
    EXPECT_TRUE(renderer->readFrame(image));
    return image;
  }

  std::unique_ptr<Window> window;  // outlives the renderer: GL objects die while the context lives
  std::unique_ptr<Renderer> renderer;
  MeshHandle box;
};

// A camera 1.5 m up looking down the +z axis at a red box on green ground under a sky, in fog.
TEST_F(GlRender, LitBoxSceneHasSkyGroundAndBoxWhereExpected) {
  for (float scale : {1.0f, 0.5f}) {
    SCOPED_TRACE(scale);
    renderer->setRenderScale(scale);
    renderer->createDrawItem({renderer->createMesh(debugmesh::plane(200)),
                              material("Mobile/Diffuse", {0.3f, 0.7f, 0.25f, 1})});
    renderer->createDrawItem(
        {box, material("Standard", {0.9f, 0.15f, 0.1f, 1}), at({0, 0.5f, 4}, glm::vec3(1.6f))});
    renderer->settings().fog = true;
    renderer->settings().fogStart = 30.0f;
    renderer->settings().fogEnd = 300.0f;
    CameraDesc camera;
    camera.position = {0, 1.2f, 0};
    renderer->createCamera(camera);
    Image image = frame();
    ASSERT_EQ(image.width, kSize.x);
    ASSERT_EQ(image.height, kSize.y);

    glm::u8vec4 sky = image.pixel(kSize.x / 2, 4);
    glm::u8vec4 ground = image.pixel(8, kSize.y - 4);
    glm::u8vec4 boxFront = image.pixel(kSize.x / 2, kSize.y / 2 + 8);
    EXPECT_GT(sky.b, sky.r) << "sky";
    EXPECT_GT(ground.g, ground.r) << "ground";
    EXPECT_GT(ground.g, ground.b) << "ground";
    EXPECT_GT(boxFront.r, boxFront.g + 60) << "box";
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    renderer = nullptr;
    SetUp();
    if (!renderer) return;
  }
}

// Meshes reach the GPU packed (bytes for the tint, ten bits an axis for the normal): two white
// boxes side by side under a light from behind the camera show the tint each carries, and a box
// whose normals point inwards stays dark where its twin is lit. The red box carries 70,000
// unused vertices, so it is drawn with 32-bit indices and the others with 16-bit ones.
TEST_F(GlRender, PackedVerticesKeepTheirTintAndNormalOnScreen) {
  renderer->sun().direction = {0.0f, -0.3f, 1.0f};
  renderer->settings().ambientIntensity = 0.1f;
  struct Side {
    glm::vec4 tint;
    float normalSign;
    float x;
    std::size_t unusedVertices = 0;
  };
  const Side sides[] = {{{1, 0, 0, 1}, 1.0f, -0.9f, 70000}, {{0, 0, 1, 1}, 1.0f, 0.9f}};
  const MaterialHandle white = material("Mobile/Diffuse", glm::vec4(1));
  auto draw = [&](const Side& side) {
    MeshData mesh = debugmesh::box({1, 1, 1});
    mesh.positions.resize(mesh.positions.size() + side.unusedVertices, glm::vec3(0.0f));
    mesh.colors.assign(mesh.positions.size(), side.tint);
    for (glm::vec3& normal : mesh.normals) normal *= side.normalSign;
    return renderer->createDrawItem({renderer->createMesh(mesh), white, at({side.x, 0, 4})});
  };
  CameraDesc camera;
  camera.clear = ClearMode::Color;
  camera.clearColor = {0, 0, 0, 1};
  renderer->createCamera(camera);
  DrawItemHandle left = draw(sides[0]), right = draw(sides[1]);
  Image image = frame();
  const glm::u8vec4 red = image.pixel(kSize.x / 2 - 30, kSize.y / 2);
  const glm::u8vec4 blue = image.pixel(kSize.x / 2 + 30, kSize.y / 2);
  EXPECT_GT(red.r, 100);
  EXPECT_LT(red.b, 30);
  EXPECT_GT(blue.b, 100);
  EXPECT_LT(blue.r, 30);

  renderer->destroyDrawItem(left);
  renderer->destroyDrawItem(right);
  draw({glm::vec4(1), 1.0f, -0.9f});
  draw({glm::vec4(1), -1.0f, 0.9f});
  image = frame();
  const int lit = brightness(image.pixel(kSize.x / 2 - 30, kSize.y / 2));
  const int inward = brightness(image.pixel(kSize.x / 2 + 30, kSize.y / 2));
  EXPECT_GT(lit, 300);
  EXPECT_GT(lit, inward + 200);
}

TEST_F(GlRender, BoxPixelsDifferFromTheClearColourAndTheFrameIsNotBlank) {
  renderer->createDrawItem({box, material("Standard", {0.8f, 0.8f, 0.8f, 1}), at({0, 0, 3})});
  CameraDesc camera;
  camera.clear = ClearMode::Color;
  camera.clearColor = {0.2f, 0.3f, 0.5f, 1.0f};
  renderer->createCamera(camera);
  Image image = frame();
  glm::u8vec4 corner = image.pixel(2, 2);
  EXPECT_NEAR(corner.r, 51, 2);
  EXPECT_NEAR(corner.g, 77, 2);
  EXPECT_NEAR(corner.b, 128, 2);
  glm::u8vec4 centre = image.pixel(kSize.x / 2, kSize.y / 2);
  EXPECT_GT(std::abs(brightness(centre) - brightness(corner)), 60);

  std::string path = (std::filesystem::path(::testing::TempDir()) / "lh_render_smoke.png").string();
  ASSERT_TRUE(writePng(path, image));
  int w = 0, h = 0, channels = 0;
  unsigned char* decoded = stbi_load(path.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(w, kSize.x);
  EXPECT_EQ(h, kSize.y);
  EXPECT_EQ(0, std::memcmp(decoded, image.rgba.data(), image.rgba.size()));
  stbi_image_free(decoded);
  std::filesystem::remove(path);
}

TEST_F(GlRender, RenderTextureIsReadBackUprightWithItsPixels) {
  TextureHandle target = renderer->createTexture({TextureKind::RenderTarget, 32, 32});
  // A wide unlit slab in the upper half of the picture.
  renderer->createDrawItem(
      {box, material("Unlit", {1, 0, 0, 1}), at({0, 0.6f, 2}, {4, 0.8f, 0.1f})});
  CameraDesc camera;
  camera.clear = ClearMode::Color;
  camera.clearColor = {0, 1, 0, 1};
  camera.fieldOfView = 60.0f;
  camera.target = target;
  camera.renderEveryFrame = false;
  CameraHandle handle = renderer->createCamera(camera);
  ASSERT_TRUE(renderer->renderCamera(handle));
  Image image;
  ASSERT_TRUE(renderer->readTexture(target, image));
  ASSERT_EQ(image.width, 32);
  EXPECT_EQ(image.pixel(16, 8), glm::u8vec4(255, 0, 0, 255));   // top half: the slab
  EXPECT_EQ(image.pixel(16, 28), glm::u8vec4(0, 255, 0, 255));  // bottom: the clear colour
  TextureHandle image2D = renderer->createTexture({TextureKind::Image, 4, 4});
  EXPECT_FALSE(renderer->readTexture(image2D, image));  // only render targets read back
}

TEST_F(GlRender, CubeMapCaptureWritesAllSixFaces) {
  const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const glm::vec4 colors[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                               {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
  for (int face = 0; face < 6; ++face) {
    renderer->createDrawItem(
        {box, material("Unlit", colors[face]), at(axes[face] * 3.0f, glm::vec3(2.0f))});
  }
  TextureHandle cube = renderer->createTexture({TextureKind::CubeMap, 16, 16});
  CameraDesc camera;
  camera.clear = ClearMode::Color;
  camera.clearColor = {0, 0, 0, 1};
  camera.renderEveryFrame = false;
  ASSERT_EQ(renderer->renderToCubeMap(renderer->createCamera(camera), cube), 6);
  for (int face = 0; face < 6; ++face) {
    Image image;
    ASSERT_TRUE(renderer->readTexture(cube, image, face));
    glm::u8vec4 expected(glm::vec4(colors[face]) * 255.0f);
    EXPECT_EQ(image.pixel(8, 8), expected) << "face " << face;
  }
}

TEST_F(GlRender, CubeFacesAreOrientedLikeTheWorld) {
  // Seen along +z with y up, +x is on the right; on GL's +Z face that is the right-hand side.
  renderer->createDrawItem({box, material("Unlit", {1, 1, 1, 1}), at({2, 0, 3}, glm::vec3(1.5f))});
  renderer->createDrawItem({box, material("Unlit", {1, 0, 0, 1}), at({0, 2, 3}, glm::vec3(1.5f))});
  TextureHandle cube = renderer->createTexture({TextureKind::CubeMap, 32, 32});
  CameraDesc camera;
  camera.clear = ClearMode::Color;
  camera.clearColor = {0, 0, 0, 1};
  renderer->renderToCubeMap(renderer->createCamera(camera), cube, 1 << 4);
  Image image;
  ASSERT_TRUE(renderer->readTexture(cube, image, 4));
  EXPECT_EQ(image.pixel(28, 16), glm::u8vec4(255, 255, 255, 255));  // right
  EXPECT_EQ(image.pixel(4, 16), glm::u8vec4(0, 0, 0, 255));         // left
  EXPECT_EQ(image.pixel(16, 3), glm::u8vec4(255, 0, 0, 255));       // top
}

TEST_F(GlRender, SunShadowFallsWhereTheLightTravels) {
  renderer->createDrawItem({renderer->createMesh(debugmesh::plane(40)),
                            material("Mobile/Diffuse", {0.8f, 0.8f, 0.8f, 1})});
  renderer->createDrawItem(
      {box, material("Mobile/Diffuse", {0.8f, 0.8f, 0.8f, 1}), at({0, 1, 0}, {1, 2, 1})});
  renderer->sun().direction = glm::normalize(glm::vec3(1, -1, 0));  // travelling towards +x
  CameraDesc camera;  // straight down, +x to the right of the picture, +z up
  camera.position = {0, 20, 0};
  camera.rotation = glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
  camera.orthographic = true;
  camera.orthographicSize = 4.0f;
  renderer->createCamera(camera);
  // 4 m half height at 160 x 120: 15 pixels per metre, the origin at (80, 60).
  auto groundAt = [](float x) { return glm::ivec2(80 + static_cast<int>(x * 15.0f), 60); };
  for (ShadowMode mode : {ShadowMode::Hard, ShadowMode::Off}) {
    renderer->sun().shadows = mode;
    Image image = frame();
    glm::ivec2 lee = groundAt(1.5f), open = groundAt(-1.5f);
    int difference =
        brightness(image.pixel(open.x, open.y)) - brightness(image.pixel(lee.x, lee.y));
    if (mode == ShadowMode::Hard) {
      EXPECT_GT(difference, 90) << "the ground beyond the box lies in its shadow";
    } else {
      EXPECT_LT(std::abs(difference), 6) << "without shadows both sides are lit alike";
    }
  }
}

TEST_F(GlRender, PostExposureBrightensAndBloomBleedsAroundBrightPixels) {
  renderer->createDrawItem(
      {box, material("Unlit", {1, 1, 1, 1}, {1, 1, 1, 1}), at({0, 0, 6}, glm::vec3(0.6f))});
  CameraDesc desc;
  desc.clear = ClearMode::Color;
  desc.clearColor = {0.1f, 0.1f, 0.1f, 1.0f};
  CameraHandle camera = renderer->createCamera(desc);
  auto sample = [&](PostEffectsDesc post, glm::ivec2 p) {
    renderer->camera(camera)->post = post;
    return brightness(frame().pixel(p.x, p.y));
  };
  PostEffectsDesc graded;
  graded.colorGrading = true;
  graded.tonemapping = false;
  PostEffectsDesc brighter = graded;
  brighter.postExposure = 1.5f;
  glm::ivec2 background(10, 10), nearBox(kSize.x / 2 + 14, kSize.y / 2);
  EXPECT_GT(sample(brighter, background), sample(graded, background) + 30);

  PostEffectsDesc bloom;
  bloom.bloom = true;
  bloom.bloomThreshold = 0.5f;
  bloom.bloomIntensity = 1.0f;
  EXPECT_GT(sample(bloom, nearBox), sample(PostEffectsDesc{}, nearBox) + 15);
  renderer->setQuality(qualityLevelSettings(0));  // the lowest level allows no effects
  EXPECT_EQ(sample(bloom, nearBox), sample(PostEffectsDesc{}, nearBox));
}

// The game's grading (contrast 1.08, saturation 1.1, the highlight shoulder) leaves dark and
// mid-grey pictures as they are lit by day and brightens them by the night exposure; a curve
// with a toe or a contrast cut below mid grey gave the night back darker than ungraded.
TEST_F(GlRender, GradingKeepsShadowsByDayAndBrightensTheNight) {
  CameraDesc desc;
  desc.clear = ClearMode::Color;
  CameraHandle camera = renderer->createCamera(desc);
  auto sample = [&](float grey, const PostEffectsDesc& post) {
    renderer->camera(camera)->clearColor = {grey, grey, grey, 1.0f};
    renderer->camera(camera)->post = post;
    return brightness(frame().pixel(10, 10));
  };
  PostEffectsDesc profile;
  profile.colorGrading = true;
  profile.contrast = 1.08f;
  profile.saturation = 1.1f;
  PostEffectsDesc night = profile;
  night.postExposure = 1.5f;
  for (float grey : {0.04f, 0.1f, 0.25f, 0.5f}) {
    SCOPED_TRACE(grey);
    const int plain = sample(grey, PostEffectsDesc{});
    // Contrast deepens the darkest tones a little, as it should: the day check starts above.
    if (grey >= 0.1f) {
      EXPECT_NEAR(sample(grey, profile), plain, plain * 0.15 + 3);
    }
    // The old curve gave a dark grey back only 1.15 times brighter at night.
    EXPECT_GT(sample(grey, night), plain * 1.3);
  }
}

TEST_F(GlRender, UiQuadsDrawOverTheViewInsideTheirScissor) {
  CameraDesc camera;
  camera.clear = ClearMode::Color;
  camera.clearColor = {0, 0, 0, 1};
  renderer->createCamera(camera);
  UiDrawList ui;
  // A white quad over the left half, clipped to its top half.
  ui.addQuad({0, 0}, {80, 120}, {0, 0}, {1, 1}, {255, 255, 255, 255}, {}, {0, 0, 80, 60});
  ui.addQuad({100, 100}, {110, 110}, {0, 0}, {1, 1}, {0, 0, 255, 128});
  renderer->submitUi(ui);
  Image image = frame();
  EXPECT_EQ(image.pixel(10, 10), glm::u8vec4(255, 255, 255, 255));
  EXPECT_EQ(image.pixel(10, 100), glm::u8vec4(0, 0, 0, 255));
  glm::u8vec4 blended = image.pixel(105, 105);
  EXPECT_NEAR(blended.b, 128, 2);
  EXPECT_EQ(renderer->stats().uiDrawCalls, 2);
}

// Every mesh program in every keyword variant, and the fixed programs, in this context's dialect
// and (where the driver offers it) in GLES 3.0, the phones' dialect.
TEST_F(GlRender, EveryProgramAndVariantCompiles) {
  for (bool gles : {false, true}) {
    if (gles) {
      renderer = nullptr;
      window = nullptr;
      open(true);
      if (!window || !window->isGles()) {
        GTEST_SKIP() << "no GLES 3.0 context here; desktop dialect checked";
      }
    }
    GlShaderLibrary library(window->isGles());
    std::vector<std::string> failures = library.buildEverything();
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    int built = 0;
    for (int p = 0; p < kShaderProgramCount; ++p) {
      auto program = static_cast<ShaderProgram>(p);
      if (!isMeshProgram(program)) continue;
      for (std::uint32_t variant = 0; variant < kVariantCount; ++variant) {
        if ((variant & variantMaskFor(program)) == variant)
          built += library.mesh(program, variant) != nullptr;
      }
    }
    EXPECT_EQ(built, 8 + 8 + 4 + 4 + 2);
    EXPECT_NE(library.fixed(FixedProgram::Ui), 0u);
    EXPECT_NE(library.fixed(FixedProgram::Sky), 0u);
  }
}

// Programs kept in a cache folder are linked from it at the next start and draw the same
// picture; a damaged file of any kind is refused, compiled again and kept anew.
TEST_F(GlRender, KeptProgramsAreLinkedFromTheCacheAndBrokenFilesAreCompiledAgain) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "lh_program_cache";
  std::filesystem::remove_all(folder);
  auto buildAll = [&] {
    GlShaderLibrary library(window->isGles(), folder.string());
    for (const std::string& failure : library.buildEverything()) ADD_FAILURE() << failure;
    return library.cache().counts();
  };
  if (!GlShaderLibrary(window->isGles(), folder.string()).cache().enabled())
    GTEST_SKIP() << "this driver keeps no program binaries";
  const int programs = 8 + 8 + 4 + 4 + 2 + static_cast<int>(FixedProgram::Count);
  // "Mobile/Diffuse" and "Legacy Shaders/Diffuse" are the same sources in each variant, so the
  // second of each pair is linked from the file the first kept.
  const GlProgramCache::Counts first = buildAll();
  EXPECT_EQ(first.stored, programs - 4);
  EXPECT_EQ(first.loaded, 4);
  const GlProgramCache::Counts second = buildAll();
  EXPECT_EQ(second.loaded, programs);
  EXPECT_EQ(second.stored, 0);

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path());
  ASSERT_EQ(files.size(), std::size_t(first.stored)) << "one file a program, nothing left aside";
  std::sort(files.begin(), files.end());
  const std::uintmax_t size = std::filesystem::file_size(files[1]);
  std::filesystem::resize_file(files[0], 0);
  std::filesystem::resize_file(files[1], size / 2);
  {
    std::fstream flip(files[2], std::ios::in | std::ios::out | std::ios::binary);
    const auto middle = std::streamoff(std::filesystem::file_size(files[2]) / 2);
    flip.seekg(middle);
    const char byte = char(flip.get());
    flip.seekp(middle);
    flip.put(char(~byte));
  }
  std::ofstream(files[3], std::ios::binary | std::ios::trunc) << "not a program at all";
  const GlProgramCache::Counts third = buildAll();
  EXPECT_EQ(third.refused, 4);
  EXPECT_EQ(third.loaded, programs - 4);
  EXPECT_EQ(third.stored, 4);
  EXPECT_EQ(buildAll().loaded, programs);

  // The lit box, drawn by compiled programs and then by programs from the cache.
  auto picture = [&] {
    renderer->createDrawItem(
        {box, material("Standard", {0.9f, 0.15f, 0.1f, 1}), at({0, 0.5f, 4}, glm::vec3(1.6f))});
    CameraDesc camera;
    camera.position = {0, 1.2f, 0};
    renderer->createCamera(camera);
    return frame();
  };
  const Image compiled = picture();
  renderer = std::make_unique<Renderer>(makeGlDevice(*window, folder.string()));
  renderer->sun().shadows = ShadowMode::Off;
  box = renderer->createMesh(debugmesh::box({1, 1, 1}));
  const Image cached = picture();
  EXPECT_EQ(compiled.rgba, cached.rgba);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lh
