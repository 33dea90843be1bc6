#pragma once
// The game's real driving scene "Main" (the world built from europe.json, the real truck and UI
// resources), headless with the null renderer and null sound, on a fresh in-memory store with
// the first-run guide off; frames of 1/60 s. A fixture derives from it, writes the saved values
// its cases start from, then calls load(); its own set-up stays a thin layer on this one.
#include "app/Platform.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lh::test {

class MainSceneTest : public ::testing::Test {
 public:
  static void SetUpTestSuite();

  // Frames as the platform runs them: its event system begins each frame's input, so input a
  // test queues or feeds between frames arrives as the next frame's.
  static void frames(int count, double frameTime = 1.0 / 60);
  static lh::GameObject* find(const std::string& path);
  // Whether the object is there and active in the hierarchy: on screen, for UI.
  static bool shown(const std::string& path);
  template <class T>
  static T* at(const std::string& path) {
    lh::GameObject* object = find(path);
    return object ? object->getComponent<T>() : nullptr;
  }
  // The text at the path, or a note saying there is none (so a failed check reads well).
  static std::string text(const std::string& path);
  // Clicks the button at the path as a finger would; fails the test when there is none.
  static void click(const std::string& path);

 protected:
  void SetUp() override { fresh(); }
  void TearDown() override { close(); }

  // A fresh engine, clock, input and in-memory store, the first-run guide off: ready for the
  // saved values a case starts from.
  void fresh();
  // Loads `scene` (on the headless platform of `screen`, opened at the first load), then plays
  // `settle` frames.
  void load(int settle = 30, const std::string& scene = "Main");
  // Ends the drive: an empty scene, the platform closed, unused resources released.
  void close();

  lh::app::PlatformSettings screen{lh::app::RunMode::Headless, 640, 360};
  std::unique_ptr<lh::app::Platform> platform;
};

}  // namespace lh::test
