// Touches reach the topmost widget that takes them, and only that one.
#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace lh::test {
namespace {

class Events : public UiTest {
 protected:
  Button& button(GameObject& parent, const std::string& name, const Place& place, int& clicks) {
    Button& made = panel(parent, name, place).addComponent<Button>();
    made.onClick.addListener(made, [&clicks] { ++clicks; });
    return made;
  }
};

TEST_F(Events, ClickGoesToTheTopWidgetNotTheOneBelow) {
  int below = 0, above = 0;
  button(*canvasObject, "Below", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}},
         below);
  Button& top = button(*canvasObject, "Above",
                       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}}, above);
  tap({960, 540});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  tap({960 + 150, 540});  // outside the top button, inside the lower one
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);

  // A hidden widget takes nothing: the touch falls through to what is shown below it.
  top.gameObject().setActive(false);
  tap({960, 540});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 2);

  // A shown but inert button still covers the one below (as a disabled button looks).
  top.gameObject().setActive(true);
  top.interactable = false;
  tap({960, 540});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 2);
}

TEST_F(Events, ChildGraphicsPassTheTouchToTheirButton) {
  int clicks = 0;
  Button& made = button(*canvasObject, "Button", {}, clicks);
  // The icon takes the touch but handles nothing: the button above it does.
  panel(made.gameObject(), "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}});
  tap({960, 540});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, ReleasingAwayFromTheButtonOrCancellingDoesNotClick) {
  int clicks = 0;
  Button& made = button(*canvasObject, "Button", {}, clicks);
  frameWith([] { Input::touchDown(1, {960, 540}); });
  EXPECT_TRUE(made.isPressed());
  frameWith([] { Input::touchMove(1, {1300, 540}); });
  frameWith([] { Input::touchUp(1, {1300, 540}); });
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(made.isPressed());
  frameWith([] { Input::touchDown(2, {960, 540}); });
  frameWith([] { Input::touchUp(2, {960, 540}, true); });
  EXPECT_EQ(clicks, 0);
  // A tap that begins and ends within one frame still clicks.
  frameWith([] {
    Input::touchDown(3, {960, 540});
    Input::touchUp(3, {960, 540});
  });
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, ReplacedListenersAreNotAccumulated) {
  int first = 0, second = 0;
  Button& made = panel(*canvasObject, "Button", {}).addComponent<Button>();
  for (int round = 0; round < 3; ++round) {
    made.onClick.removeAllListeners();
    made.onClick.addListener(made, [&] { ++first; });
  }
  tap({960, 540});
  EXPECT_EQ(first, 1);
  const std::uint64_t id = made.onClick.addListener(made, [&] { ++second; });
  made.onClick.removeListener(id);
  tap({960, 540});
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  // A handler that rebinds its own button during the click does not run twice or crash.
  made.onClick.removeAllListeners();
  made.onClick.addListener(made, [&] {
    ++second;
    made.onClick.removeAllListeners();
    made.onClick.addListener(made, [&] { ++first; });
  });
  tap({960, 540});
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 2);
  tap({960, 540});
  EXPECT_EQ(first, 3);
}

TEST_F(Events, TwoFingersHoldTwoButtonsAndOneButtonStaysHeldUntilItsLastFinger) {
  HoldButton& gas =
      panel(*canvasObject, "Gas", {{1, 0}, {1, 0}, {0.5f, 0.5f}, {-150, 150}, {200, 200}})
          .addComponent<HoldButton>();
  HoldButton& left =
      panel(*canvasObject, "Left", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {150, 150}, {200, 200}})
          .addComponent<HoldButton>();
  int downs = 0, ups = 0;
  gas.onDown.addListener(gas, [&] { ++downs; });
  gas.onUp.addListener(gas, [&] { ++ups; });
  frameWith([] { Input::touchDown(1, {1770, 150}); });
  frameWith([] { Input::touchDown(2, {150, 150}); });
  EXPECT_TRUE(gas.pressing);
  EXPECT_TRUE(left.isHeld());
  // The steering thumb slides off its arrow: it keeps holding, as a thumb on a pedal does.
  frameWith([] { Input::touchMove(2, {400, 300}); });
  EXPECT_TRUE(left.pressing);
  frameWith([] { Input::touchUp(1, {1770, 150}); });
  EXPECT_FALSE(gas.pressing);
  EXPECT_TRUE(left.pressing);
  frameWith([] { Input::touchUp(2, {400, 300}); });
  EXPECT_FALSE(left.pressing);

  frameWith([] { Input::touchDown(3, {1770, 150}); });
  frameWith([] { Input::touchDown(4, {1760, 160}); });
  frameWith([] { Input::touchUp(3, {1770, 150}); });
  EXPECT_TRUE(gas.pressing);
  frameWith([] { Input::touchUp(4, {1760, 160}); });
  EXPECT_FALSE(gas.pressing);
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
}

TEST_F(Events, HidingAHeldButtonReleasesIt) {
  HoldButton& horn = panel(*canvasObject, "Horn", {}).addComponent<HoldButton>();
  frameWith([] { Input::touchDown(1, {960, 540}); });
  ASSERT_TRUE(horn.pressing);
  horn.gameObject().setActive(false);
  EXPECT_FALSE(horn.pressing);
  horn.gameObject().setActive(true);
  frame();
  EXPECT_FALSE(horn.pressing) << "the old finger does not come back to it";
}

TEST_F(Events, PointerOverUiTellsTouchesOnWidgetsFromTouchesOnTheWorld) {
  panel(*canvasObject, "Pause", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}});
  frameWith([] {
    Input::touchDown(1, {1900, 1060});
    Input::touchDown(2, {500, 500});
  });
  EXPECT_TRUE(ui->events().isPointerOverUi(1));
  EXPECT_FALSE(ui->events().isPointerOverUi(2));
  // A finger that pressed a widget stays the UI's while it moves over the world.
  frameWith([] { Input::touchMove(1, {800, 500}); });
  EXPECT_TRUE(ui->events().isPointerOverUi(1));
  EXPECT_FALSE(ui->events().isPointerOverUi(glm::vec2(800, 500)));
}

TEST_F(Events, DraggingAListTakesThePressFromTheRowButton) {
  GameObject& view = panel(*canvasObject, "ScrollView",
                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}});
  GameObject& content = widget(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200}});
  ScrollRect& scroll = view.addComponent<ScrollRect>();
  scroll.content = content.getComponent<RectTransform>();
  scroll.horizontal = false;
  int clicks = 0;
  Button& row = button(content, "Job1", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {0, 150}}, clicks);
  frame();
  const glm::vec2 start = centreOf(row.gameObject());
  frameWith([&] { Input::touchDown(1, start); });
  EXPECT_TRUE(row.isPressed());
  for (int i = 1; i <= 5; ++i)
    frameWith([&] { Input::touchMove(1, start + glm::vec2(0, 20.0f * i)); });
  EXPECT_FALSE(row.isPressed());
  EXPECT_TRUE(scroll.isDragging());
  frameWith([&] { Input::touchUp(1, start + glm::vec2(0, 100)); });
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(rectOf(content).anchoredPosition.y, 50.0f);
}

class Listening : public Component {};

TEST_F(Events, AListenerGoesWithItsOwner) {
  Button& made = panel(*canvasObject, "Button", {}).addComponent<Button>();
  GameObject& screenObject = scene().createObject("Screen");
  Listening& first = screenObject.addComponent<Listening>();
  Listening& second = screenObject.addComponent<Listening>();
  int heard = 0;
  // The first listener destroys the second's owner: the second does not run in that click.
  made.onClick.addListener(first, [&] {
    ++heard;
    destroy(second);
  });
  made.onClick.addListener(second, [&] { heard += 100; });
  tap({960, 540});
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(made.onClick.listenerCount(), 1u);
  destroy(screenObject);
  frame();  // the owners are freed at the end of this frame
  EXPECT_EQ(made.onClick.listenerCount(), 0u);
  tap({960, 540});
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace lh::test
