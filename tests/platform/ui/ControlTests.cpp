// Toggles, sliders, scroll views, input fields, tints and widget clips.
#include "UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiAnimation.h"

namespace lh::test {
namespace {

using Controls = UiTest;

// Choosing Low while High is on gives two messages, the old toggle's off before the new one's on,
// so a listener that follows the messages does not count two as on.
TEST_F(Controls, ToggleGroupKeepsOneOnAndTellsTheOthersFirst) {
  GameObject& graphics =
      widget(*canvasObject, "Graphics", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  ToggleGroup& group = graphics.addComponent<ToggleGroup>();
  std::vector<std::string> heard;
  Toggle* toggles[3];
  const char* names[3] = {"High", "Medium", "Low"};
  for (int i = 0; i < 3; ++i) {
    // The centres lie at -300, 0 and 300 with a width of 200, which leaves gaps of 100, so a tap
    // at one centre cannot touch a neighbour.
    GameObject& object =
        panel(graphics, names[i],
              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300.0f + 300.0f * i, 0}, {200, 100}});
    GameObject& mark = panel(object, "Checkmark", {});
    toggles[i] = &object.addComponent<Toggle>();
    toggles[i]->group = &group;
    toggles[i]->graphic = mark.getComponent<UiImage>();
    toggles[i]->isOn = i == 0;
    // The name is copied into the listener because the string is a temporary of this loop step;
    // heard is held by reference and must outlive the calls.
    toggles[i]->onValueChanged.addListener(*toggles[i],
                                           [&heard, name = std::string(names[i])](bool on) {
                                             heard.push_back(name + (on ? " on" : " off"));
                                           });
  }
  frame();
  toggles[2]->setIsOn(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"High off", "Low on"}));
  EXPECT_EQ(group.activeToggles(), std::vector<Toggle*>{toggles[2]});
  // Read with no frame in between: the marks change along with the state, not in a later update.
  EXPECT_EQ(toggles[0]->graphic->tint().a, 0.0f);
  EXPECT_EQ(toggles[2]->graphic->tint().a, 1.0f);

  // Tapping the one that is on keeps it on and says nothing; tapping another switches.
  heard.clear();
  tap(centreOf(toggles[2]->gameObject()));
  EXPECT_TRUE(toggles[2]->isOn);
  EXPECT_TRUE(heard.empty());
  tap(centreOf(toggles[1]->gameObject()));
  EXPECT_EQ(heard, (std::vector<std::string>{"Low off", "Medium on"}));

  // Setting without notification changes the state quietly (settings synchronised on opening).
  heard.clear();
  // Medium still goes off, so the group's rule holds here too; it is the messages that are left
  // out.
  toggles[0]->setIsOnWithoutNotify(true);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(toggles[1]->isOn);
  group.allowSwitchOff = true;
  tap(centreOf(toggles[0]->gameObject()));
  EXPECT_FALSE(group.anyTogglesOn());
}

TEST_F(Controls, SliderDragMapsThePointerToTheValue) {
  GameObject& object = widget(*canvasObject, "Slider",
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
  GameObject& area = widget(object, "Fill Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  GameObject& fill = panel(area, "Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  // Stretches a graphic over the whole slider, so a press lands on it even where the fill has no
  // width yet.
  panel(object, "Background", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Slider& slider = object.addComponent<Slider>();
  slider.maxValue = 100;
  slider.wholeNumbers = true;
  slider.fillRect = fill.getComponent<RectTransform>();
  std::vector<float> heard;
  slider.onValueChanged.addListener(slider, [&](float v) { heard.push_back(v); });
  frame();
  // The track runs from x 760 to 1160.
  frameWith([] { Input::touchDown(1, {860, 540}); });
  EXPECT_EQ(slider.value, 25.0f);
  frameWith([] { Input::touchMove(1, {1080.3f, 560}); });
  // 320.3 / 400 of 100 is 80.075, and wholeNumbers rounds it to 80. The pointer's move in y plays
  // no part.
  EXPECT_EQ(slider.value, 80.0f);
  frameWith([] { Input::touchMove(1, {1500, 560}); });
  EXPECT_EQ(slider.value, 100.0f);
  frameWith([] { Input::touchUp(1, {1500, 560}); });
  // One message for each change of value; lifting the finger adds none.
  EXPECT_EQ(heard, (std::vector<float>{25, 80, 100}));
  frame();
  EXPECT_FLOAT_EQ(rectOf(fill).anchorMax.x, 1.0f);

  slider.setValue(15);
  frame();
  EXPECT_FLOAT_EQ(rectOf(fill).anchorMax.x, 0.15f);
  // 15 of 100 over the 400 wide track is 60, so the fill's right edge sits at 820.
  EXPECT_NEAR(rectOf(fill).screenCorners()[2].x, 760.0f + 60.0f, 1e-3f);
  slider.setValue(250);  // clamped
  EXPECT_EQ(slider.value, 100.0f);
  slider.interactable = false;
  frameWith([] { Input::touchDown(2, {860, 540}); });
  frameWith([] { Input::touchUp(2, {860, 540}); });
  EXPECT_EQ(slider.value, 100.0f);
}

TEST_F(Controls, ScrollFlingGlidesOnAndSlowsDown) {
  GameObject& view = panel(*canvasObject, "ScrollView",
                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}});
  view.addComponent<Mask>();
  // 5000 of content in a view 400 tall leaves a scroll range of 0 to 4600. Anchor and pivot at the
  // top make a growing y move the content up.
  GameObject& content = widget(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 5000}});
  ScrollRect& scroll = view.addComponent<ScrollRect>();
  scroll.content = content.getComponent<RectTransform>();
  scroll.horizontal = false;
  scroll.movementType = MovementType::Clamped;
  frame();
  frameWith([] { Input::touchDown(1, {960, 400}); });
  // Six steps of 30 take the finger from 400 to 580, one step a frame, so the scroll view has
  // movement over time to work a velocity from.
  for (int i = 1; i <= 6; ++i) frameWith([&] { Input::touchMove(1, {960, 400.0f + 30.0f * i}); });
  frameWith([] { Input::touchUp(1, {960, 580}); });
  const float released = rectOf(content).anchoredPosition.y;
  float previousStep = 1e9f, previous = released;
  ASSERT_GT(scroll.velocity.y, 500.0f) << "a quick swipe leaves the content moving";
  for (int i = 0; i < 30; ++i) {
    frame();
    const float now = rectOf(content).anchoredPosition.y;
    const float step = now - previous;
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, previousStep);  // each frame moves less than the one before
    previousStep = step;
    previous = now;
  }
  // Waits for a speed of exactly zero, not just a small one. The 600 frames are a limit, so a
  // glide that does not come to rest fails the test instead of hanging it.
  for (int i = 0; i < 600 && scroll.velocity.y != 0.0f; ++i) frame();
  EXPECT_EQ(scroll.velocity.y, 0.0f) << "the glide comes to rest";
  const float rest = rectOf(content).anchoredPosition.y;
  EXPECT_GT(rest, released + 100.0f);
  EXPECT_LE(rest, 4600.0f + 0.01f) << "clamped: the content's bottom stays at the view's";

  // Flung hard towards the end, it stops at the end.
  rectOf(content).anchoredPosition.y = 4500;
  // 100 units are left before 4600, so the clamp and not the slowing decides where the content
  // stops.
  scroll.velocity.y = 20000;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_NEAR(rectOf(content).anchoredPosition.y, 4600.0f, 0.01f);
}

TEST_F(Controls, ElasticContentSpringsBackInsideTheView) {
  GameObject& view = panel(*canvasObject, "ScrollView",
                           {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}});
  GameObject& content = widget(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
  ScrollRect& scroll = view.addComponent<ScrollRect>();
  scroll.content = content.getComponent<RectTransform>();
  frame();
  rectOf(content).anchoredPosition.y = -150;  // pulled down past the top
  for (int i = 0; i < 60; ++i) frame();
  // The range is 0 to 600, so -150 lies outside and 0 is the nearest end. The tolerance leaves
  // room for a spring that closes in without quite arriving.
  EXPECT_NEAR(rectOf(content).anchoredPosition.y, 0.0f, 0.6f);
}

TEST_F(Controls, InputFieldTakesTypingWhileFocused) {
  GameObject& object =
      panel(*canvasObject, "Name", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 80}});
  Text& shown =
      widget(object, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).addComponent<Text>();
  InputField& field = object.addComponent<InputField>();
  field.textComponent = &shown;
  field.characterLimit = 8;
  std::vector<bool> keyboard;
  TextInput::setKeyboardHandler([&](bool open) { keyboard.push_back(open); });
  std::string ended;
  field.onEndEdit.addListener(field, [&](const std::string& text) { ended = text; });

  TextInput::feed("ignored");  // typed before any field had the focus
  tap({960, 540});
  ASSERT_TRUE(field.isFocused());
  EXPECT_EQ(keyboard, std::vector<bool>{true});
  frameWith([] { TextInput::feed("Kor\xC3\xA1\xE2\x82\xAC"); });  // "Korá€"
  // Five characters in eight bytes: three plain letters, two bytes for á and three for €. The text
  // fed before the tap is absent, so it was dropped rather than kept for the first focus.
  EXPECT_EQ(field.text, "Kor\xC3\xA1\xE2\x82\xAC");
  frameWith([] { Input::keyChange("Backspace", true); });
  frameWith([] { Input::keyChange("Backspace", false); });
  EXPECT_EQ(field.text, "Kor\xC3\xA1") << "one backspace removes one character, not one byte";
  frameWith([] { TextInput::feed("<b>12345"); });
  // Four characters were left, so four of the eight fed ones fit. The result is nine bytes long,
  // which a limit counted in bytes would have cut shorter.
  EXPECT_EQ(field.text, "Kor\xC3\xA1<b>1") << "held to eight characters";
  // With rich text off, a tag typed by the user shows as typed and does not restyle what follows.
  EXPECT_FALSE(shown.richText);
  frameWith([] { Input::keyChange("Return", true); });
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ended, field.text);
  EXPECT_EQ(shown.text, field.text);
  EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));

  // A tap elsewhere ends the edit too.
  tap({960, 540});
  ASSERT_TRUE(field.isFocused());
  tap({100, 100});
  EXPECT_FALSE(field.isFocused());
}

TEST_F(Controls, PressedAndDisabledTintsLeaveTheAuthoredColourAlone) {
  GameObject& object = panel(*canvasObject, "Button", {});
  UiImage& image = *object.getComponent<UiImage>();
  image.color = {0.4f, 1, 0.16078432f, 0.78431374f};
  Button& button = object.addComponent<Button>();
  // With no fade the tint reaches its target within the one frame run before each check.
  button.fadeDuration = 0;
  frameWith([] { Input::touchDown(1, {960, 540}); });
  frame();
  EXPECT_EQ(image.tint(), button.pressedColor);
  frameWith([] { Input::touchUp(1, {960, 540}); });
  frame();
  EXPECT_EQ(image.tint(), button.normalColor);
  button.interactable = false;
  frame();
  EXPECT_EQ(image.tint(), button.disabledColor);
  EXPECT_EQ(image.color, glm::vec4(0.4f, 1, 0.16078432f, 0.78431374f));
  // A group that is not interactable makes its buttons inert.
  button.interactable = true;
  object.addComponent<CanvasGroup>().interactable = false;
  int clicks = 0;
  button.onClick.addListener(button, [&] { ++clicks; });
  tap({960, 540});
  EXPECT_EQ(clicks, 0);
}

TEST_F(Controls, ShowClipSlidesScalesAndFadesThePiece) {
  GameObject& piece =
      panel(*canvasObject, "Fuel", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, -350}, {200, 200}});
  piece.transform().setLocalScale({0, 0, 1});
  UiAnimation& animation = piece.addComponent<UiAnimation>();
  // The scale ends at 0.4 and the alpha at 0.25, so the position track, which runs to 0.5, is the
  // last to finish.
  animation.clips.push_back(nlohmann::json::parse(R"({"name": "Show", "easing": "backOut",
      "position": [[0, [0, -350]], [0.5, [0, 40]]], "scale": [[0, [0, 0]], [0.4, [1, 1]]],
      "alpha": [[0, 0], [0.25, 1]]})")
                                .get<UiAnimationClip>());
  frame();
  EXPECT_EQ(piece.transform().localScale().x, 0.0f) << "nothing plays until asked";
  ASSERT_TRUE(animation.play("Show"));
  bool overshot = false;
  for (int i = 0; i < 20; ++i) {
    frame();
    // The peak is brief, so it is gathered over the frames. The half unit above 40 keeps rounding
    // from passing as an overshoot.
    overshot |= rectOf(piece).anchoredPosition.y > 40.5f;
  }
  EXPECT_TRUE(overshot) << "backOut passes the end and settles";
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_NEAR(rectOf(piece).anchoredPosition.y, 40.0f, 1e-4f);
  EXPECT_EQ(piece.transform().localScale(), glm::vec3(1, 1, 1));
  EXPECT_EQ(piece.getComponent<CanvasGroup>()->alpha, 1.0f);
  EXPECT_FALSE(animation.play("Missing"));

  // In game time: a paused game holds the clip, unless it runs in real time.
  Time::timeScale(0);
  animation.play("Show");
  for (int i = 0; i < 5; ++i) frame();
  // The clip had ended at alpha 1, so 0 shows that playing it again goes back to the first key
  // even while time stands still.
  EXPECT_EQ(piece.getComponent<CanvasGroup>()->alpha, 0.0f);
  animation.useRealTime = true;
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_EQ(piece.getComponent<CanvasGroup>()->alpha, 1.0f);
  // The scale is set through Time and not on this canvas, so it goes back to 1 lest later tests
  // start paused.
  Time::timeScale(1);
}

}  // namespace
}  // namespace lh::test
