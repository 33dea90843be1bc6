#pragma once
// A canvas in an empty scene with the UI system running headless, at a chosen screen size, and
// helpers to place widgets and to touch the screen frame by frame.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace lh::test {

struct Place {
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    Input::reset();
    TextInput::reset();
    registerUiComponents();
    screen(1920, 1080);
    ui = std::make_unique<UiSystem>();
    canvasObject = &scene().createObject("UI");
    canvasObject->addComponent<RectTransform>();
    canvas = &canvasObject->addComponent<Canvas>();
  }
  void TearDown() override {
    Engine::instance().reset();
    ui.reset();
    Input::reset();
    TextInput::reset();
    Screen::size(1920, 1080);
  }

  Scene& scene() { return Engine::instance().scene(); }
  void screen(int width, int height) { Screen::size(width, height); }

  GameObject& widget(GameObject& parent, const std::string& name, const Place& place) {
    GameObject& object = parent.addChild(name);
    RectTransform& rect = object.addComponent<RectTransform>();
    rect.anchorMin = place.anchorMin;
    rect.anchorMax = place.anchorMax;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
  }
  // A widget with a solid image that takes touches.
  GameObject& panel(GameObject& parent, const std::string& name, const Place& place) {
    GameObject& object = widget(parent, name, place);
    object.addComponent<UiImage>();
    return object;
  }
  static RectTransform& rectOf(GameObject& object) { return *object.getComponent<RectTransform>(); }
  // Centre of a widget on the screen as laid out.
  static glm::vec2 centreOf(GameObject& object) {
    const auto corners = rectOf(object).screenCorners();
    return (corners[0] + corners[2]) * 0.5f;
  }

  // One frame at 60 Hz with the touch changes that `feed` makes.
  template <class Feed>
  void frameWith(Feed&& feed) {
    Input::beginFrame();
    feed();
    Engine::instance().frame(1.0 / 60.0);
  }
  void frame() {
    frameWith([] {});
  }
  void tap(glm::vec2 at, int finger = 1) {
    frameWith([&] { Input::touchDown(finger, at); });
    frameWith([&] { Input::touchUp(finger, at); });
  }

  std::unique_ptr<UiSystem> ui;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace lh::test
