// Renders a small lit scene (ground, boxes, a sphere, sun shadows, fog, a headlight and a 2D
// panel) and writes it as a PNG: a quick look at the renderer without the game.
//   SDL_VIDEODRIVER=offscreen render_demo [out.png] [width height]
#include <glm/gtc/quaternion.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/DebugMeshes.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace {

// Draws one frame of a fixed scene through the GL device and saves it as a PNG. The main function
// opens a window, makes the device and hands it to the renderer, which then holds the meshes,
// materials, lights and camera that buildScene creates. The panel is submitted before the frame is
// rendered, and the pixels are read back before the window swaps. A failure to get a window, a
// device, the pixels or the file ends the program with exit code 1.
lh::MaterialHandle paint(lh::Renderer& renderer, glm::vec4 color, float gloss,
                         const char* shader = "Standard") {
  lh::MaterialDesc material;
  material.shader = shader;
  material.setColor("_Color", color);
  material.setFloat("_Glossiness", gloss);
  return renderer.createMaterial(material);
}

// The rotation matrix has no translation, so overwriting its last column turns the object about
// its own origin first and then moves it to the position.
glm::mat4 placed(glm::vec3 position, float yawDegrees) {
  glm::mat4 world = glm::mat4_cast(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  world[3] = glm::vec4(position, 1.0f);
  return world;
}

// Each y below is half the box height (1 for 2, 1.5 for 3) or the sphere's 1.2, which rests a mesh
// centred on its origin on ground at y = 0.
void buildScene(lh::Renderer& renderer) {
  lh::MeshHandle ground = renderer.createMesh(lh::debugmesh::plane(400.0f));
  lh::MeshHandle crate = renderer.createMesh(lh::debugmesh::box({2.0f, 2.0f, 2.0f}));
  lh::MeshHandle trailer = renderer.createMesh(lh::debugmesh::box({2.5f, 3.0f, 9.0f}));
  lh::MeshHandle ball = renderer.createMesh(lh::debugmesh::sphere(1.2f, 32));
  renderer.createDrawItem(
      {ground, paint(renderer, {0.45f, 0.55f, 0.36f, 1}, 0.1f, "Mobile/Diffuse")});
  renderer.createDrawItem(
      {crate, paint(renderer, {0.85f, 0.25f, 0.2f, 1}, 0.6f), placed({-3, 1, 4}, 20)});
  renderer.createDrawItem(
      {crate, paint(renderer, {0.95f, 0.75f, 0.2f, 1}, 0.4f), placed({0.5f, 1, 7}, -15)});
  renderer.createDrawItem(
      {trailer, paint(renderer, {0.25f, 0.45f, 0.8f, 1}, 0.7f), placed({5, 1.5f, 10}, 8)});
  renderer.createDrawItem(
      {ball, paint(renderer, {0.75f, 0.76f, 0.8f, 1}, 0.85f), placed({-0.8f, 1.2f, 2}, 0)});

  // The glass reuses the crate mesh; only its material differs, with the transparent flag set
  // beside an alpha of 0.4.
  lh::MaterialDesc glass;
  glass.transparent = true;
  glass.setColor("_Color", {0.6f, 0.85f, 1.0f, 0.4f});
  glass.setFloat("_Glossiness", 0.95f);
  renderer.createDrawItem({crate, renderer.createMaterial(glass), placed({2.8f, 1, 3}, 35)});

  lh::SceneSettings& scene = renderer.settings();
  scene.fog = true;
  scene.fogColor = {0.74f, 0.82f, 0.9f};
  scene.fogStart = 20.0f;
  scene.fogEnd = 180.0f;
  // Sharing the fog colour lets distant ground fade into the horizon without a visible edge.
  scene.sky.horizonColor = scene.fogColor;
  lh::SunDesc& sun = renderer.sun();
  sun.direction = {-0.55f, -0.65f, 0.5f};
  sun.shadows = lh::ShadowMode::Soft;

  // The projector is created with defaults and then filled through its handle. The values are
  // positional, so their order must match the fields of the projector's type.
  lh::ProjectorHandle headlight = renderer.createProjector({});
  *renderer.projector(headlight) = {
      true, {-6, 2, 1}, {0.6f, -0.35f, 0.75f}, 40, 20, {1, 0.9f, 0.7f}, 2.0f};

  lh::CameraDesc camera;
  camera.position = {-4.0f, 4.5f, -7.0f};
  // The look direction must be unit length, hence the normalize. From (-4, 4.5, -7), adding (5,
  // -3, 14) reaches (1, 1.5, 7), close to the second crate.
  camera.rotation =
      glm::quatLookAtLH(glm::normalize(glm::vec3(5.0f, -3.0f, 14.0f)), glm::vec3(0, 1, 0));
  camera.fieldOfView = 55.0f;
  camera.post.colorGrading = true;
  camera.post.bloom = true;
  renderer.createCamera(camera);
}

void addPanel(lh::Renderer& renderer, glm::ivec2 size) {
  lh::UiDrawList ui;
  float w = static_cast<float>(size.x);
  ui.addQuad({16, 16}, {w * 0.3f, 64}, {0, 0}, {1, 1}, {20, 24, 32, 170});
  // The bar fills 70% of its track: at a width of 960 the panel ends at x = 288, the track is 288
  // - 40 = 248 wide, and the bar runs from 24 to 197.6.
  ui.addQuad({24, 28}, {24 + (w * 0.3f - 40) * 0.7f, 52}, {0, 0}, {1, 1}, {90, 200, 120, 255});
  renderer.submitUi(ui);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : "render_demo.png";
  // A size counts only when both numbers are given; a width alone is ignored and 960 by 540 is
  // used.
  glm::ivec2 size(argc > 3 ? std::atoi(argv[2]) : 960, argc > 3 ? std::atoi(argv[3]) : 540);
  lh::WindowDesc desc;
  desc.width = size.x;
  desc.height = size.y;
  desc.vsync = false;
  auto window = lh::Window::open(desc);
  if (!window) return 1;
  auto device = lh::makeGlDevice(*window);
  if (!device) return 1;
  // Declared after the window, so the renderer is destroyed first, while the window it draws to
  // still exists.
  lh::Renderer renderer(std::move(device));
  renderer.setQuality(lh::qualityLevelSettings(6));
  buildScene(renderer);
  addPanel(renderer, window->drawableSize());
  renderer.renderFrame(window->drawableSize());
  lh::Image image;
  // Reading comes before the swap because GL leaves the back buffer's contents undefined after
  // one.
  if (!renderer.readFrame(image) || !lh::writePng(out, image)) return 1;
  const lh::FrameStats& stats = renderer.stats();
  std::printf("%s: %d draw calls (%d shadow), %lld triangles\n", out.c_str(), stats.drawCalls,
              stats.shadowDrawCalls, static_cast<long long>(stats.triangles));
  window->swap();
  return 0;
}
