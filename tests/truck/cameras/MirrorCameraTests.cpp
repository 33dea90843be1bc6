// The mirror cameras: twenty pictures per second of game time while the mirror is shown, none
// while the game is paused or the mirror hidden, no per-frame rendering of their own, and the
// picture shown mirrored on the glass.
#include "CameraRig.h"

#include "platform/render/MeshRenderer.h"

namespace lh::truck {

namespace camrig {
namespace {

// Counts pictures with a component that sits beside the mirror's camera and is told before each
// render. The fixture builds a holder with the glass first and the camera object second. Tests
// then run frames, compare counts before and after, and read the texture and material back from
// the renderer. The counter must be attached before the camera object is activated, or the picture
// taken on activation would be missed.
class RenderCounter : public Component {
 public:
  int renders = 0;
  void onPreRender(Camera&) override { ++renders; }
};

class Mirror : public DrivingScene {
 protected:
  void SetUp() override {
    DrivingScene::SetUp();
    holder = &scene().createObject("Sag");
    glassRenderer = &holder->addChild("Glass").addComponent<MeshRenderer>();
    GameObject& cameraObject = holder->addChild("Camera");
    // Kept inactive until its components are attached, so activation finds the camera, the counter
    // and the glass in place.
    cameraObject.setActive(false);
    mirrorCamera =
        &cameraObject.addComponent<Camera>();  // enabled, as a careless scene might leave it
    counter = &cameraObject.addComponent<RenderCounter>();
    mirror = &cameraObject.addComponent<MirrorCamera>();
    cameraObject.setActive(true);
  }
  int rendersDuring(int frames, double frameTime = kFrame) {
    // Taking the difference leaves out earlier pictures, such as the one made on activation.
    const int before = counter->renders;
    run(frames, frameTime);
    return counter->renders - before;
  }

  GameObject* holder = nullptr;
  MeshRenderer* glassRenderer = nullptr;
  Camera* mirrorCamera = nullptr;
  RenderCounter* counter = nullptr;
  MirrorCamera* mirror = nullptr;
};

TEST_F(Mirror, RendersTwentyTimesASecondOfGameTime) {
  EXPECT_FALSE(mirrorCamera->enabled()) << "no per-frame rendering of its own";
  EXPECT_EQ(mirror->cam.get(), mirrorCamera);
  EXPECT_EQ(counter->renders, 1) << "a picture as soon as it is shown";
  // 120 frames of 1/60 s are two seconds, so 2 x 20 = 40 pictures; 240 frames of 1/120 s give the
  // same.
  EXPECT_NEAR(rendersDuring(120), 40, 1) << "60 frames a second";
  EXPECT_NEAR(rendersDuring(240, 1.0 / 120), 40, 1) << "120 frames a second";
  Time::timeScale(0.5f);
  EXPECT_NEAR(rendersDuring(120), 20, 1) << "two real seconds are one of game time";
}

TEST_F(Mirror, NoPicturesWhileTheGameIsPaused) {
  Time::timeScale(0);
  EXPECT_EQ(rendersDuring(120), 0);
  Time::timeScale(1);
  EXPECT_NEAR(rendersDuring(60), 20, 1);
}

TEST_F(Mirror, HidingStopsTheLoopAndShowingStartsItAgain) {
  holder->setActive(false);
  EXPECT_EQ(rendersDuring(60), 0);
  EXPECT_FALSE(mirror->isRoutineRunning("MirrorRender"));
  holder->setActive(true);
  EXPECT_EQ(mirror->runningRoutineCount(), 1u) << "one loop, not one per showing";
  EXPECT_NEAR(rendersDuring(60), 20, 1);
}

TEST_F(Mirror, ThePictureIsShownMirroredOnTheGlass) {
  const TextureHandle picture = mirrorCamera->targetTexture;
  ASSERT_FALSE(picture.isNull());
  ASSERT_NE(renderer->texture(picture), nullptr);
  EXPECT_EQ(renderer->texture(picture)->kind, TextureKind::RenderTarget);
  const MaterialDesc* material = renderer->material(glassRenderer->sharedMaterial());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->texture("_MainTex"), picture);
  // The first two numbers scale and the last two shift, so u becomes 1 - u and v becomes 1 - v:
  // 0.25 reads the picture at 0.75.
  EXPECT_EQ(material->color("_MainTex_ST"), glm::vec4(-1, -1, 1, 1))
      << "left and right swapped, and upright";
  // Child 0 is the glass and child 1 the camera object, by the order in which SetUp adds them.
  destroy(holder->child(1));
  Engine::instance().frame(kFrame);
  EXPECT_EQ(renderer->texture(picture), nullptr) << "the picture goes with the mirror";
}

}  // namespace
}  // namespace camrig

}  // namespace lh::truck
