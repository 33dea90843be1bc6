// MeshRenderer, Camera and Light keep the renderer in step with their objects.
#include <gtest/gtest.h>
#include "platform/core/Screen.h"

#include "RecordingDevice.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugMeshes.h"
#include "platform/render/FogSettings.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace lh {
namespace {

// A scene with a main camera at the origin looking along +z, rendered headless each frame.
class RenderComponents : public ::testing::Test {
 protected:
  // The engine is reset before anything is built, so no object from an earlier test remains. The
  // render system needs the renderer, and the camera is added only when both exist. Sun shadows
  // are switched off, and the tests then count one recorded view for each camera rendered.
  void SetUp() override {
    Engine::instance().reset();
    registerRenderComponents(ComponentRegistry::instance());
    // The device writes into the same record the fixture holds, so tests can read what was drawn
    // although the renderer owns the device.
    renderer = std::make_unique<Renderer>(std::make_unique<test::RecordingDevice>(record));
    system = std::make_unique<RenderSystem>(*renderer, [] { return glm::ivec2(320, 180); });
    box = renderer->createMesh(debugmesh::box({1, 1, 1}));
    paint = renderer->createMaterial({});
    GameObject& cameraObject = scene().createObject("Main Camera");
    cameraObject.tag("MainCamera");
    cameraObject.addComponent<Camera>();
    renderer->sun().shadows = ShadowMode::Off;
  }
  void TearDown() override {
    Engine::instance().reset();  // components leave while the system still stands
    // The system was built on a reference to the renderer, so it must go first; the renderer
    // follows when the fixture is destroyed.
    system.reset();
  }
  Scene& scene() { return Engine::instance().scene(); }
  // Gives the object the fixture's box mesh and shared paint. The position is local, so for a
  // child it counts from its parent.
  MeshRenderer& boxAt(GameObject& object, glm::vec3 position) {
    object.transform().setLocalPosition(position);
    MeshRenderer& meshRenderer = object.addComponent<MeshRenderer>();
    meshRenderer.mesh = box;
    meshRenderer.sharedMaterial(paint);
    return meshRenderer;
  }
  void frame() {
    // Clearing first leaves just this frame's views in the record, so views[0] is not one from an
    // earlier frame. Views rendered after the frame are added to the same list.
    record->views.clear();
    Engine::instance().frame(1.0 / 60.0);
  }

  std::shared_ptr<test::Recorded> record = std::make_shared<test::Recorded>();
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;
  MeshHandle box;
  MaterialHandle paint;
};

TEST_F(RenderComponents, MeshRendererDrawsAtItsWorldPoseOnItsLayerWhileShown) {
  GameObject& truck = scene().createObject("Truck");
  GameObject& cab = truck.addChild("Cab");
  MeshRenderer& meshRenderer = boxAt(cab, {0, 1, 0});
  // The parent moves after the child has its renderer, so the draw must use the pose at frame
  // time: (0, 1, 0) + (2, 0, 10) = (2, 1, 10), read from the translation column of the world
  // matrix.
  truck.transform().setLocalPosition({2, 0, 10});
  frame();
  ASSERT_EQ(record->views.size(), 1u);
  ASSERT_EQ(record->views[0].opaque.size(), 1u);
  EXPECT_EQ(glm::vec3(record->views[0].opaque[0].world[3]), glm::vec3(2, 1, 10));

  // The mask has every layer bit set except 8, so the cab is culled as soon as it moves to that
  // layer and returns with layer 0.
  Camera::main()->cullingMask = ~(1u << 8);
  cab.layer(8);
  frame();
  EXPECT_EQ(renderer->stats().culledByLayer, 1);
  cab.layer(0);

  truck.setActive(false);  // hidden through its parent
  frame();
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  truck.setActive(true);
  meshRenderer.enabled(false);
  frame();
  EXPECT_EQ(renderer->stats().drawCalls, 0);
  meshRenderer.enabled(true);
  frame();
  EXPECT_EQ(renderer->stats().drawCalls, 1);

  // The handle is taken while the component still exists. After destroy() it must already resolve
  // to null, before another frame has run.
  DrawItemHandle item = meshRenderer.drawItem();
  destroy(cab);
  EXPECT_EQ(renderer->drawItem(item), nullptr);
  frame();
  EXPECT_EQ(renderer->stats().drawCalls, 0);
}

TEST_F(RenderComponents, PrivateMaterialLeavesTheSharedOneAlone) {
  MeshRenderer& cab = boxAt(scene().createObject("Cab"), {-1, 0, 5});
  MeshRenderer& body = boxAt(scene().createObject("Body"), {1, 0, 5});
  // The colour is set on the shared paint before the body asks for its own copy, so the copy must
  // start out yellow. Later changes to the copy must not reach the shared paint.
  renderer->material(cab.sharedMaterial())->setColor("_Color", {1, 1, 0, 1});
  MaterialHandle own = body.material();
  EXPECT_NE(own, paint);
  EXPECT_EQ(body.material(), own);  // asked again: the same copy
  EXPECT_EQ(renderer->material(own)->color("_Color"), glm::vec4(1, 1, 0, 1));  // copied as it was
  renderer->material(own)->setColor("_Color", {0, 0, 1, 1});
  EXPECT_EQ(renderer->material(paint)->color("_Color"), glm::vec4(1, 1, 0, 1));

  // Assigning a shared material replaces the private copy for drawing, so a change to the paint
  // shows on both objects again.
  body.sharedMaterial(cab.sharedMaterial());  // painted as one again
  renderer->material(paint)->setColor("_Color", {1, 0, 0, 1});
  frame();
  for (const DrawCommand& draw : record->views.at(0).opaque) {
    EXPECT_EQ(draw.material->color, glm::vec4(1, 0, 0, 1));
  }
  // The system is told of the unloading directly, without changing scenes. Afterwards the handle
  // of the private copy must resolve to null.
  system->sceneUnloading(scene());
  EXPECT_EQ(renderer->material(own), nullptr);  // private copies go with their scene
}

TEST_F(RenderComponents, CopiedObjectsDrawToo) {
  GameObject& original = scene().createObject("Crate");
  boxAt(original, {0, 0, 5});
  GameObject& copy = instantiate(original, scene());
  // The copy gets a pose of its own, but its mesh handle must equal the original's; two draw calls
  // show that both are registered with the renderer.
  copy.transform().setLocalPosition({1, 0, 8});
  frame();
  ASSERT_NE(copy.getComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(copy.getComponent<MeshRenderer>()->mesh, box);
  EXPECT_EQ(renderer->stats().drawCalls, 2);
}

// Notes the order in which the render hooks arrive. It is added to the camera's own object, since
// that is where the camera looks for components to call.
struct HookJournal : Component {
  std::vector<std::string> lines;
  void onPreRender(Camera&) override { lines.push_back("pre"); }
  void onPostRender(Camera&) override { lines.push_back("post"); }
};

TEST_F(RenderComponents, CameraFollowsItsObjectAndCallsItsObjectsRenderHooks) {
  GameObject& object = scene().find("Main Camera")->transform().gameObject();
  HookJournal& journal = object.addComponent<HookJournal>();
  object.transform().setPosition({3, 4, 5});
  Camera::main()->fieldOfView = 40.0f;
  frame();
  ASSERT_EQ(record->views.size(), 1u);
  EXPECT_EQ(record->views[0].cameraPosition, glm::vec3(3, 4, 5));
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"pre", "post"}));
  // The field of view is the full vertical angle in degrees, so the projection uses half of it: 1
  // / tan(20°) is about 2.75.
  EXPECT_NEAR(record->views[0].projection[1][1], 1.0f / std::tan(glm::radians(20.0f)), 1e-4f);
}

TEST_F(RenderComponents, DisabledCameraRendersOnlyOnDemand) {
  GameObject& mirror = scene().createObject("Mirror");
  Camera& camera = mirror.addComponent<Camera>();
  camera.targetTexture = renderer->createTexture({TextureKind::RenderTarget, 32, 16});
  // Disabling takes the camera out of the normal frame, so the frame records the main camera
  // alone.
  camera.enabled(false);
  frame();
  EXPECT_EQ(record->views.size(), 1u);  // the main camera only
  // render() draws at once, outside a frame. The record has not been cleared since, so the count
  // goes from 1 to 2.
  EXPECT_TRUE(camera.render());
  EXPECT_EQ(record->views.size(), 2u);
  TextureHandle cube = renderer->createTexture({TextureKind::CubeMap, 8, 8});
  // The result is the number of faces rendered, one for each side of the cube.
  EXPECT_EQ(Camera::main()->renderToCubemap(cube), 6);
}

TEST_F(RenderComponents, DirectionalLightIsTheSunAndSpotLightsAreProjectors) {
  GameObject& sunObject = scene().createObject("Sun");
  // No type is set here: a new Light is directional, which is what makes it drive the renderer's
  // sun.
  sunObject.addComponent<Light>();
  // An unturned object faces +z; a pitch of 90 degrees turns that to -y, the direction expected of
  // the sun below.
  sunObject.transform().setEulerAngles({90, 0, 0});  // pitched straight down
  GameObject& lamp = scene().createObject("Headlight");
  Light& spot = lamp.addComponent<Light>();
  spot.type = LightType::Spot;
  spot.range = 25.0f;
  lamp.transform().setPosition({0, 1, 2});
  frame();
  EXPECT_TRUE(renderer->sun().enabled);
  EXPECT_NEAR(renderer->sun().direction.y, -1.0f, 1e-5f);
  ASSERT_EQ(record->views.at(0).projectors.size(), 1u);
  EXPECT_EQ(record->views[0].projectors[0].position, glm::vec3(0, 1, 2));
  EXPECT_FLOAT_EQ(record->views[0].projectors[0].range, 25.0f);

  // Both lights are hidden through their objects, not removed. The next frame must switch the sun
  // off and leave no projector behind from the frame before.
  sunObject.setActive(false);
  lamp.setActive(false);
  frame();
  EXPECT_FALSE(renderer->sun().enabled);  // the night: no sun at all
  EXPECT_TRUE(record->views.at(0).projectors.empty());
}

TEST_F(RenderComponents, WorldPointsMapToScreenPixelsFromTheBottomLeft) {
  // The screen size is shared state that outlives the engine reset, so the test puts 1920 x 1080
  // back at its end. With 800 x 400 the middle is pixel (400, 200).
  Screen::size(800, 400);
  GameObject& object = Engine::instance().scene().createObject("Eye");
  Camera& camera = object.addComponent<Camera>();
  // x and y are pixels, while z is the distance along the view direction in world units: 10 here,
  // and negative for a point behind the camera.
  const glm::vec3 ahead = camera.worldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(ahead.x, 400, 0.01);
  EXPECT_NEAR(ahead.y, 200, 0.01);
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  const glm::vec3 rightAndUp = camera.worldToScreenPoint({2, 1, 10});
  EXPECT_GT(rightAndUp.x, 400);
  EXPECT_GT(rightAndUp.y, 200) << "y grows upwards";
  EXPECT_LT(camera.worldToScreenPoint({0, 0, -5}).z, 0) << "behind the camera";
  Screen::size(1920, 1080);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

TEST(FogSettingsComponent, SetsTheScenesFogWhenItWakesAndTakesItAlongWhenItGoes) {
  Engine::instance().reset();
  Renderer renderer(makeNullDevice());
  RenderSystem system(renderer, [] { return glm::ivec2(32, 32); });
  GameObject& holder = Engine::instance().scene().createObject("Sky");
  // The object is made inactive before the component is added, which delays its waking until
  // setActive(true). That leaves time to set the fog distances, which are read on waking.
  holder.setActive(false);
  FogSettings& fog = holder.addComponent<FogSettings>();
  fog.fogStart = 150;
  fog.fogEnd = 1100;
  EXPECT_FALSE(renderer.settings().fog) << "not before it wakes";
  holder.setActive(true);
  EXPECT_TRUE(renderer.settings().fog);
  EXPECT_FLOAT_EQ(renderer.settings().fogStart, 150.0f);
  EXPECT_FLOAT_EQ(renderer.settings().fogEnd, 1100.0f);
  destroy(holder);
  // A frame runs after destroy() before the fog is checked, so the removal has been worked through
  // by then.
  Engine::instance().frame(1.0 / 60);
  EXPECT_FALSE(renderer.settings().fog) << "the next scene starts without this one's fog";
  // The renderer and the system are locals, destroyed on return, so the engine has to let go of
  // its scene while they still exist.
  Engine::instance().reset();
}

}  // namespace
}  // namespace lh
