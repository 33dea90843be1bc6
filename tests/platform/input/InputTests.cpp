/*
 * Feeds touches, mouse moves, keys, sensor readings and SDL events into the static Input state and
 * checks what a game reads back, frame by frame. Input and Engine are shared by the whole process,
 * so the fixture resets both around each test. Input::beginFrame is the border between frames:
 * what was news in the old frame becomes held or stationary, and queued input is applied. The last
 * two tests go through SdlEvents, one by running an engine frame, one by handing over filled-in
 * events.
 */
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace lh {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::reset();
    Engine::instance().reset();
  }
  void TearDown() override {
    Input::reset();
    Engine::instance().reset();
  }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesAcrossFrames) {
  Input::beginFrame();
  Input::touchDown(3, {100, 200});
  Input::touchMove(3, {110, 200});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began)
      << "a touch that starts this frame stays Began";
  Input::beginFrame();
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(0));
  Input::touchMove(3, {130, 190});
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Moved);
  // Measured from where the last frame left the finger: (130,190) - (110,200) = (20,-10).
  EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(20, -10));
  Input::beginFrame();
  // A lifted finger stays readable as Ended until the next beginFrame drops it.
  Input::touchUp(3, {130, 190});
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  Input::beginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TwoFingersAreTrackedSeparately) {
  Input::beginFrame();
  Input::touchDown(1, {10, 10});
  Input::touchDown(2, {500, 10});
  Input::beginFrame();
  Input::touchMove(2, {520, 10});
  // touch() takes a position in the list, here the order of touching down, not the finger ids 1
  // and 2.
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::touch(1).phase, TouchPhase::Moved);
}

TEST_F(InputTest, LeftMouseButtonActsAsOneTouchOnDesktop) {
  Input::beginFrame();
  Input::mouseMove({50, 60});
  Input::mouseButtonChange(0, true);
  EXPECT_TRUE(Input::mouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  Input::beginFrame();
  EXPECT_FALSE(Input::mouseButtonDown(0));
  EXPECT_TRUE(Input::mouseButton(0));
  Input::mouseMove({70, 60});
  EXPECT_EQ(Input::touch(0).deltaPosition, glm::vec2(20, 0));
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(20, 0));
  Input::mouseButtonChange(0, false);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::mouseButtonUp(0));
}

TEST_F(InputTest, QueuedInputArrivesWithTheNextFrame) {
  Input::queue([] { Input::touchDown(7, {5, 5}); });
  EXPECT_EQ(Input::touchCount(), 0);
  Input::beginFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  // Were the queued call run before the old touches are aged, this would read Stationary.
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
}

TEST_F(InputTest, KeysAndStickEmulateTiltUntilARealSensorSpeaks) {
  EXPECT_NEAR(Input::acceleration().x, 0, 1e-6);
  Input::keyChange("E", true);
  EXPECT_GT(Input::acceleration().x, 0.4f);
  Input::keyChange("E", false);
  Input::axisChange(ControllerAxis::LeftX, -1);
  EXPECT_LT(Input::acceleration().x, -0.4f);
  // The stick is still held at -1, so 0.1 shows that the sensor has taken over completely.
  Input::accelerometer({0.1f, 0, -0.99f});
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.1f);
}

TEST_F(InputTest, SdlEventsReadEachFrameBeforeTheOtherSystems) {
  SdlEvents events;
  Input::queue([] { Input::keyChange("W", true); });
  Engine::instance().frame(1.0 / 60);
  EXPECT_TRUE(Input::key("W")) << "the frame began by reading input";
}

TEST_F(InputTest, SdlEventsBecomeInputAndLifecycle) {
  SdlEvents events;
  Screen::size(800, 600);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  events.handle(key);
  EXPECT_TRUE(Input::key("Space"));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  events.handle(finger);
  ASSERT_EQ(Input::touchCount(), 1);
  // SDL gives fractions of the window counted from the top: x = 0.5 * 800 = 400, y = (1 - 0.25) *
  // 600 = 450.
  EXPECT_EQ(Input::touch(0).position, glm::vec2(400, 450)) << "y counts up from the bottom";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  events.handle(quit);
  EXPECT_TRUE(Engine::instance().quitRequested());
}

}  // namespace
}  // namespace lh
