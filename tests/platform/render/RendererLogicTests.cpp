// The renderer's decisions on the headless path: handles, culling, ordering, lights, cameras.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "RecordingDevice.h"
#include "platform/render/DebugMeshes.h"
#include "platform/render/Renderer.h"

namespace lh {
namespace {

// glm matrices are stored by column, so column 3 holds the translation; the rest stays the
// identity.
glm::mat4 at(glm::vec3 position) {
  glm::mat4 world(1.0f);
  world[3] = glm::vec4(position, 1.0f);
  return world;
}

// A camera at the origin looking along +z, a unit box mesh and one opaque material.
class RendererLogic : public ::testing::Test {
 protected:
  // The record is declared before the renderer and so already exists when the device takes it.
  // Shadows are off by default here because a shadow pass adds to drawCalls; tests about shadows
  // switch them on.
  RendererLogic() : renderer(std::make_unique<test::RecordingDevice>(record)) {
    box = renderer.createMesh(debugmesh::box({1, 1, 1}));
    opaque = renderer.createMaterial({});
    CameraDesc desc;
    desc.farClip = 100.0f;
    camera = renderer.createCamera(desc);
    renderer.sun().shadows = ShadowMode::Off;
  }
  // A null material handle stands for the fixture's opaque one, so most tests give only a
  // position.
  DrawItemHandle item(glm::vec3 position, int layer = 0, MaterialHandle material = {}) {
    return renderer.createDrawItem({box, material ? material : opaque, at(position), layer});
  }
  void frame() { renderer.renderFrame({640, 360}); }

  std::shared_ptr<test::Recorded> record = std::make_shared<test::Recorded>();
  Renderer renderer;
  MeshHandle box;
  MaterialHandle opaque;
  CameraHandle camera;
};

// A handle carries more than its slot index: after the reuse both handles have the same index, yet
// only the second one reaches the value. A null handle and an index that was never handed out read
// as null too.
TEST(SlotPool, StaleHandleIsRejectedAfterTheSlotIsReused) {
  SlotPool<MeshTag, int> pool;
  Handle<MeshTag> first = pool.insert(1);
  ASSERT_TRUE(pool.erase(first));
  Handle<MeshTag> second = pool.insert(2);
  EXPECT_EQ(first.index, second.index);  // the slot is reused...
  EXPECT_EQ(pool.get(first), nullptr);   // ...but the old handle does not reach it
  ASSERT_NE(pool.get(second), nullptr);
  EXPECT_EQ(*pool.get(second), 2);
  EXPECT_FALSE(pool.erase(first));
  EXPECT_EQ(pool.get(Handle<MeshTag>{}), nullptr);
  EXPECT_EQ(pool.get(Handle<MeshTag>{57, 1}), nullptr);
}

TEST_F(RendererLogic, DestroyedObjectsReadAsNullAndAreNotDrawn) {
  DrawItemHandle shown = item({0, 0, 5});
  MeshHandle other = renderer.createMesh(debugmesh::box({2, 2, 2}));
  renderer.destroyMesh(other);
  EXPECT_EQ(renderer.meshBounds(other), nullptr);
  renderer.destroyMesh(other);  // twice is harmless
  // The device hears of the first destroy only; a second release could hit a mesh that has since
  // taken the same slot.
  EXPECT_EQ(record->meshReleases, 1);

  renderer.destroyDrawItem(shown);
  EXPECT_EQ(renderer.drawItem(shown), nullptr);
  // The only item left alive, drawn with a material of its own, so it accounts for the single draw
  // call. The material destroyed on the next line belongs to no item and must not disturb it.
  item({0, 0, 5}, 0, renderer.createMaterial({}));
  renderer.destroyMaterial(renderer.createMaterial({}));
  frame();
  EXPECT_EQ(renderer.stats().drawCalls, 1);

  // An item whose mesh died is skipped, not drawn from a reused slot.
  MeshHandle doomed = renderer.createMesh(debugmesh::box({1, 1, 1}));
  renderer.createDrawItem({doomed, opaque, at({0, 0, 6})});
  renderer.destroyMesh(doomed);
  renderer.createMesh(debugmesh::box({1, 1, 1}));  // takes the slot
  frame();
  // The counts start again with each frame: this is the item from before, and the doomed one adds
  // nothing although its slot holds a live mesh again.
  EXPECT_EQ(renderer.stats().drawCalls, 1);
}

TEST_F(RendererLogic, LayerMaskAndFrustumCullingAreCounted) {
  // Clears bit 9 alone, so layers 0 and 3 stay visible.
  renderer.camera(camera)->cullingMask = ~(1u << 9);
  item({0, 0, 5});         // seen
  item({0.5f, 0, 20}, 3);  // seen, another visible layer
  item({0, 0, 5}, 9);      // masked layer
  item({0, 0, -5});        // behind the camera
  item({0, 0, 150});       // past the far plane
  item({80, 0, 10});       // far off to the side
  DrawItemHandle hidden = item({0, 0, 5});
  renderer.drawItem(hidden)->shown = false;  // hidden: neither drawn nor counted as culled
  frame();
  const FrameStats& stats = renderer.stats();
  EXPECT_EQ(stats.drawCalls, 2);
  // Two boxes of six faces with two triangles each: 2 * 12 = 24.
  EXPECT_EQ(stats.triangles, 24);
  EXPECT_EQ(stats.culledByLayer, 1);
  // Behind, past the 100 m far plane, and to the side: at z = 10 the view reaches only to about x
  // = 10.3, far short of 80.
  EXPECT_EQ(stats.culledByFrustum, 3);
  EXPECT_EQ(stats.viewsRendered, 1);
}

TEST_F(RendererLogic, FrustumFollowsTheCameraRotation) {
  // Level with the camera and off to its right, so it is outside the view until the camera turns.
  item({10, 0, 0});
  frame();
  EXPECT_EQ(renderer.stats().culledByFrustum, 1);
  // Turned 90 degrees right (yaw +90 about y in our left-handed space), +x is straight ahead.
  renderer.camera(camera)->rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  frame();
  EXPECT_EQ(renderer.stats().drawCalls, 1);
  EXPECT_EQ(renderer.stats().culledByFrustum, 0);
}

TEST_F(RendererLogic, BoxStraddlingTheViewEdgeIsKept) {
  // 60 degree vertical fov at 16:9: the right edge at z = 5 is about x = 5.13.
  item({5.4f, 0, 5});  // centre outside, but the box's half metre reaches in
  // Its nearest side is at x = 6.0, while even at the box's far face, z = 5.5, the view ends at
  // about x = 5.65. The box above starts at x = 4.9, inside the edge.
  item({6.5f, 0, 5});  // wholly outside
  frame();
  EXPECT_EQ(renderer.stats().drawCalls, 1);
  EXPECT_EQ(renderer.stats().culledByFrustum, 1);
}

TEST_F(RendererLogic, TransparentItemsComeAfterOpaqueOnesBackToFront) {
  MaterialDesc glassDesc;
  glassDesc.transparent = true;
  MaterialHandle glass = renderer.createMaterial(glassDesc);
  // Created in the order 10, 30, 20, so neither creation order nor its reverse happens to match
  // the expected 30, 20, 10. Blending needs the farthest drawn first.
  item({0, 0, 10}, 0, glass);
  item({0, 0, 30}, 0, glass);
  item({0, 0, 20}, 0, glass);
  // Farthest of all and created last, yet it goes into the separate opaque list, away from the
  // sorting by distance.
  item({0, 0, 40});
  frame();
  ASSERT_EQ(record->views.size(), 1u);
  const ViewPacket& view = record->views[0];
  ASSERT_EQ(view.opaque.size(), 1u);
  ASSERT_EQ(view.transparent.size(), 3u);
  EXPECT_FLOAT_EQ(view.transparent[0].world[3].z, 30.0f);
  EXPECT_FLOAT_EQ(view.transparent[1].world[3].z, 20.0f);
  EXPECT_FLOAT_EQ(view.transparent[2].world[3].z, 10.0f);
}

TEST_F(RendererLogic, SharedMaterialChangesEveryUserAndAPrivateCopyOnlyItsOwn) {
  MaterialHandle shared = renderer.createMaterial({});
  MaterialHandle own = renderer.copyMaterial(shared);
  item({-1, 0, 5}, 0, shared);
  item({1, 0, 5}, 0, shared);
  item({0, 0, 5}, 0, own);
  // Both colours are set after the items exist, which shows that items refer to a material by
  // handle and pick up its state when the frame is drawn.
  renderer.material(shared)->setColor("_Color", {1, 0, 0, 1});
  renderer.material(own)->setColor("_Color", {0, 0, 1, 1});
  frame();
  int red = 0, blue = 0;
  for (const DrawCommand& draw : record->views[0].opaque) {
    // Each comparison adds 0 or 1, so the sums count the draws of either colour.
    red += draw.material->color == glm::vec4(1, 0, 0, 1);
    blue += draw.material->color == glm::vec4(0, 0, 1, 1);
  }
  EXPECT_EQ(red, 2);
  EXPECT_EQ(blue, 1);
  // Copying nothing gives a null handle, not a fresh default material.
  EXPECT_EQ(renderer.copyMaterial(MaterialHandle{}), MaterialHandle{});
}

// Two visible boxes, of which one casts. With shadows on, drawCalls holds the shadow pass as well:
// 2 + 1 = 3. A shadow needs a mode other than Off, the sun switched on and a resolution above 0;
// each failing case takes away one of these.
TEST_F(RendererLogic, ShadowCastersFollowTheSwitchesAndQuality) {
  item({0, 0, 5});
  DrawItemHandle noCast = item({1, 0, 5});
  renderer.drawItem(noCast)->castShadows = false;
  struct Case {
    ShadowMode mode;
    int resolution;
    bool sunOn;
    bool expectShadow;
  };
  for (Case c :
       {Case{ShadowMode::Hard, 1024, true, true}, Case{ShadowMode::Off, 1024, true, false},
        Case{ShadowMode::Hard, 0, true, false}, Case{ShadowMode::Soft, 512, false, false}}) {
    renderer.sun().shadows = c.mode;
    renderer.sun().enabled = c.sunOn;
    QualitySettings quality = renderer.quality();
    quality.shadowResolution = c.resolution;
    renderer.setQuality(quality);
    // The record grows from frame to frame, so it is emptied for views.at(0) to be this case's
    // view.
    record->views.clear();
    frame();
    const ShadowPacket& shadow = record->views.at(0).shadow;
    EXPECT_EQ(shadow.enabled, c.expectShadow) << "resolution " << c.resolution;
    EXPECT_EQ(shadow.casters.size(), c.expectShadow ? 1u : 0u);
    EXPECT_EQ(renderer.stats().shadowDrawCalls, c.expectShadow ? 1 : 0);
    EXPECT_EQ(renderer.stats().drawCalls, c.expectShadow ? 3 : 2);
  }
}

// The camera looks along +z with the sun travelling towards +x and down at 45 degrees: of the
// boxes outside the view, only those whose shadow falls into it are drawn into the shadow map.
TEST_F(RendererLogic, ShadowCastersAreThoseWhoseShadowCanReachTheView) {
  renderer.sun().shadows = ShadowMode::Hard;
  renderer.sun().direction = glm::normalize(glm::vec3(1, -1, 0));
  struct Case {
    glm::vec3 place;
    bool casts;
    const char* what;
  };
  // At z = 20 the view reaches about 20.5 to either side and 11.5 down, so both boxes at x = 25
  // and -25 are outside. The left one's shadow moves one unit right for each unit down and is at
  // about x = -13.5 when it is 11.5 below, inside the view. The right one's only moves further
  // out.
  const Case cases[] = {
      {{0, 0, 20}, true, "in view"},
      {{-25, 0, 20}, true, "left of the view, its shadow falls into it"},
      {{25, 0, 20}, false, "right of the view, its shadow falls away from it"},
      {{0, 0, -20}, false, "behind the camera"},
      {{-25, 0, 200}, false, "beyond the shadow distance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawItemHandle caster = item(c.place);
    record->views.clear();
    frame();
    EXPECT_EQ(record->views.at(0).shadow.casters.size(), c.casts ? 1u : 0u);
    // Removed again so that the next case's count concerns its own box alone.
    renderer.destroyDrawItem(caster);
  }
}

TEST_F(RendererLogic, ProjectorsAreLimitedByQualityNearestFirst) {
  // Created out of order, so the nearest two, at 5 and 10, are found by distance and not by
  // position in the pool.
  for (float z : {50.0f, 5.0f, 30.0f, 80.0f, 10.0f}) {
    renderer.createProjector({true, {0, 0, z}, {0, 0, 1}, 40.0f, 10.0f});
  }
  // Switched off but nearer than all the others: if it counted, it would take one of the two
  // places. Its handle stays valid all the same.
  ProjectorHandle off = renderer.createProjector({false, {0, 0, 1}});
  EXPECT_NE(renderer.projector(off), nullptr);
  QualitySettings quality = renderer.quality();
  quality.maxProjectors = 2;
  renderer.setQuality(quality);
  frame();
  const std::vector<SpotLight>& spots = record->views.at(0).projectors;
  ASSERT_EQ(spots.size(), 2u);
  EXPECT_FLOAT_EQ(spots[0].position.z, 5.0f);
  EXPECT_FLOAT_EQ(spots[1].position.z, 10.0f);
  // The cosine falls as the angle grows, so the narrower inner cone has the larger value.
  EXPECT_GT(spots[0].cosInner, spots[0].cosOuter);
}

TEST_F(RendererLogic, OnDemandCamerasRenderOnlyWhenAsked) {
  TextureHandle mirror = renderer.createTexture({TextureKind::RenderTarget, 64, 32});
  CameraDesc desc;
  desc.target = mirror;
  desc.renderEveryFrame = false;
  CameraHandle mirrorCamera = renderer.createCamera(desc);
  frame();
  EXPECT_EQ(record->views.size(), 1u);  // only the screen camera
  // Draws at once, without waiting for a frame, so the second view is in the record right after
  // the call.
  EXPECT_TRUE(renderer.renderCamera(mirrorCamera));
  ASSERT_EQ(record->views.size(), 2u);
  EXPECT_FALSE(record->views[1].toScreen);
  // The viewport comes from the target texture, not from the 640 by 360 screen.
  EXPECT_EQ(record->views[1].viewport, glm::ivec4(0, 0, 64, 32));
  frame();
  // One on-demand view plus the screen camera's own. Views drawn between frames are held over and
  // reported with the frame that follows.
  EXPECT_EQ(renderer.stats().viewsRendered, 2);  // the on-demand render counts towards this frame

  renderer.destroyTexture(mirror);
  // The camera itself still exists here; the refusal is due to its target. After the next line the
  // camera's handle is stale as well.
  EXPECT_FALSE(renderer.renderCamera(mirrorCamera));  // a stale target is refused
  renderer.destroyCamera(mirrorCamera);
  EXPECT_FALSE(renderer.renderCamera(mirrorCamera));
}

// Depth orders cameras only within their group: the texture camera goes first in spite of its
// depth of 99, because screen cameras may show what it draws. Both remaining views go to the
// screen, so their clear modes tell them apart: the fixture's camera clears to the sky, the
// overlay only the depth.
TEST_F(RendererLogic, TextureCamerasRenderBeforeScreenCamerasThenByDepth) {
  TextureHandle target = renderer.createTexture({TextureKind::RenderTarget, 16, 16});
  CameraDesc overlay;
  overlay.depth = 5;
  overlay.clear = ClearMode::DepthOnly;
  renderer.createCamera(overlay);
  CameraDesc map;
  map.depth = 99;
  map.target = target;
  renderer.createCamera(map);
  frame();
  ASSERT_EQ(record->views.size(), 3u);
  EXPECT_FALSE(record->views[0].toScreen);
  EXPECT_EQ(record->views[1].clear, ClearMode::Sky);
  EXPECT_EQ(record->views[2].clear, ClearMode::DepthOnly);
}

TEST_F(RendererLogic, RenderCallbacksWrapTheViewAndMayChangeSettings) {
  std::vector<std::string> calls;
  CameraDesc* desc = renderer.camera(camera);
  // Runs before the view's packet is put together, since the packet must carry the changed fog.
  // Both callbacks refer to locals of this test, so frames may be rendered only while it runs.
  desc->beforeRender = [&] {
    calls.push_back("before");
    renderer.settings().fog = false;
  };
  desc->afterRender = [&] {
    calls.push_back("after");
    renderer.settings().fog = true;
  };
  renderer.settings().fog = true;
  frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
  EXPECT_FALSE(record->views.at(0).scene.fog);  // the view saw the change...
  EXPECT_TRUE(renderer.settings().fog);         // ...and it was restored afterwards
}

TEST_F(RendererLogic, CubeMapCaptureRendersSixFacesAlongTheAxes) {
  TextureHandle cube = renderer.createTexture({TextureKind::CubeMap, 32, 32});
  renderer.camera(camera)->position = {1, 2, 3};
  EXPECT_EQ(renderer.renderToCubeMap(camera, cube), 6);
  ASSERT_EQ(record->views.size(), 6u);
  // The order of the faces is part of the contract: cubeFace and the bits of the face mask both
  // index this list.
  const glm::vec3 forward[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (int face = 0; face < 6; ++face) {
    const ViewPacket& view = record->views[static_cast<std::size_t>(face)];
    EXPECT_EQ(view.cubeFace, face);
    // The view's third row is its forward axis in world space (z forward in view space).
    glm::vec3 viewForward(view.view[0][2], view.view[1][2], view.view[2][2]);
    EXPECT_NEAR(glm::dot(viewForward, forward[face]), 1.0f, 1e-5f) << "face " << face;
    // The camera's own position must map to the origin of view space, so the faces share one
    // centre.
    EXPECT_NEAR(glm::length(glm::vec3(view.view * glm::vec4(1, 2, 3, 1))), 0.0f, 1e-5f);
  }
  // Bit n asks for face n: bits 0 and 2 are set, so +x and +y are drawn and the result is 2.
  EXPECT_EQ(renderer.renderToCubeMap(camera, cube, 0b000101), 2);
  TextureHandle flat = renderer.createTexture({TextureKind::RenderTarget, 32, 32});
  // A target that is not a cube map is refused, with no faces drawn.
  EXPECT_EQ(renderer.renderToCubeMap(camera, flat), 0);
}

TEST_F(RendererLogic, CubeMapFacesDrawNoShadowPassAndEveryViewIsCounted) {
  item({0, 0, 5});
  renderer.sun().shadows = ShadowMode::Hard;
  TextureHandle cube = renderer.createTexture({TextureKind::CubeMap, 32, 32});
  ASSERT_EQ(renderer.renderToCubeMap(camera, cube), 6);  // counted with the next frame
  frame();
  // Six faces from the capture, then the screen view from the frame, in the order they were drawn.
  ASSERT_EQ(record->views.size(), 7u);
  for (std::size_t face = 0; face < 6; ++face)
    EXPECT_FALSE(record->views[face].shadow.enabled) << "face " << face;
  EXPECT_TRUE(record->views[6].shadow.enabled);

  const FrameStats& stats = renderer.stats();
  ASSERT_EQ(stats.views.size(), 7u);
  EXPECT_EQ(stats.views[4].cubeFace, 4);  // the face looking along +z sees the box
  EXPECT_EQ(stats.views[4].drawCalls, 1);
  EXPECT_EQ(stats.views[4].shadowDrawCalls, 0);
  EXPECT_EQ(stats.views[4].size, glm::ivec2(32, 32));
  EXPECT_TRUE(stats.views[6].toScreen);
  EXPECT_EQ(stats.views[6].drawCalls, 2);  // the box and its shadow
  EXPECT_EQ(stats.views[6].shadowDrawCalls, 1);
  int drawCalls = 0;
  for (const ViewStats& view : stats.views) drawCalls += view.drawCalls;
  // The total must equal the sum over the views, including the faces drawn before the frame began.
  EXPECT_EQ(drawCalls, stats.drawCalls);
}

TEST_F(RendererLogic, StaleTexturesAreDroppedFromMaterialsSkyAndUi) {
  TextureHandle texture = renderer.createTexture({TextureKind::Image, 2, 2});
  MaterialHandle painted = renderer.createMaterial({});
  renderer.material(painted)->setTexture("_DetailAlbedoMap", texture);
  item({0, 0, 5}, 0, painted);
  UiDrawList ui;
  // The list is submitted once but two frames are drawn, so the second check also relies on the UI
  // staying in place until a new list comes.
  ui.addQuad({0, 0}, {10, 10}, {0, 0}, {1, 1}, {255, 255, 255, 255}, texture);
  renderer.submitUi(ui);
  frame();
  EXPECT_EQ(record->views[0].opaque.at(0).material->variant, kVariantDetailAlbedo);
  renderer.destroyTexture(texture);
  frame();
  // With its texture gone the material falls back to the plain variant. Keeping the bit while the
  // handle is null would select a shader that samples a texture that is not there.
  EXPECT_EQ(record->views[1].opaque.at(0).material->variant, 0u);
  EXPECT_TRUE(record->views[1].opaque.at(0).material->detailTex.isNull());
  EXPECT_TRUE(record->uiFrames.back().commands.at(0).texture.isNull());
  // The quad loses its texture but is still drawn.
  EXPECT_EQ(renderer.stats().uiDrawCalls, 1);
}

TEST_F(RendererLogic, RenderScaleShrinksTheScreenPictureButNotTextureTargets) {
  renderer.setRenderScale(0.5f);
  frame();
  // Half of 640 by 360 in both directions.
  EXPECT_EQ(record->views.at(0).viewport, glm::ivec4(0, 0, 320, 180));
  renderer.setRenderScale(0.0f);  // clamped, never zero pixels
  EXPECT_FLOAT_EQ(renderer.renderScale(), 0.25f);
}

TEST(QualityLevels, RaiseCostMonotonicallyAndClampOutOfRangeLevels) {
  // Compares each level with the one below it. Equal neighbours are allowed, so a level may raise
  // just some of the settings.
  for (int level = 1; level < kQualityLevels; ++level) {
    QualitySettings lower = qualityLevelSettings(level - 1), higher = qualityLevelSettings(level);
    EXPECT_GE(higher.shadowResolution, lower.shadowResolution) << level;
    EXPECT_GE(higher.shadowDistance, lower.shadowDistance) << level;
    EXPECT_GE(higher.antiAliasing, lower.antiAliasing) << level;
  }
  EXPECT_EQ(qualityLevelSettings(0).shadowResolution, 0);
  EXPECT_FALSE(qualityLevelSettings(0).postEffects);
  // Levels out of range take the nearest end: -3 acts as 0, and 42 as 6.
  EXPECT_EQ(qualityLevelSettings(-3).shadowResolution, qualityLevelSettings(0).shadowResolution);
  EXPECT_EQ(qualityLevelSettings(42).antiAliasing, qualityLevelSettings(6).antiAliasing);
}

}  // namespace
}  // namespace lh
