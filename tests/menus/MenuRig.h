#pragma once
// The game's own in-game menu "UI/SettingsPanel" (the real resource) in a small scene: the pause
// button with its MenuEnable, the menu map rig the map view moves, a sound source of the drive.
// Headless, a fresh store, real time advanced by frames of 1/60 s.
#include "app/Registration.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Selectable.h"
#include "platform/vehicle/VehicleSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace lh::menus {

class MenuRig : public ::testing::Test {
 protected:
  void SetUp() override {
    lh::Engine::instance().reset();
    lh::Time::reset();
    lh::Input::reset();
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::PreferenceStore::openCurrent(":memory:");
    lh::app::registerAllComponents();
    lh::AudioEngineOptions options;
    options.backend = lh::AudioBackendChoice::Null;
    audio = std::make_unique<lh::AudioSystem>(options);
    lh::Scene& scene = lh::Engine::instance().scene();
    lh::GameObject& rig = scene.root()
                              .addChild("Assets")
                              .addChild("MenuNavigation")
                              .addChild("NavCamPivot")
                              .addChild("NavCam");
    rig.transform().setLocalPosition({0, 0, -5});
    rig.addChild("MenuNavCam").addComponent<lh::Camera>();
    lh::GameObject& ui = scene.root().addChild("UI");
    lh::GameObject& pause = ui.addChild("Pause");
    pause.addComponent<lh::Button>();
    lh::addRegisteredComponent(pause, "MenuEnable", {{"song", "MenuSong"}});
    lh::addRegisteredComponent(pause, "PauseButton");
    lh::GameObject& engine = scene.root().addChild("EngineSound");
    driveSound = &engine.addComponent<lh::AudioSource>();
    lh::resources::instantiate("UI/SettingsPanel", &ui)->name("SettingsPanel");
    frames(1);
  }
  void TearDown() override {
    lh::Engine::instance().reset();
    audio.reset();
    lh::resources::releaseUnused();
    lh::Time::reset();
    lh::Input::reset();
    lh::paths::setAssetsFolder("");
  }

 public:
  // Frames as the game runs them: input first (queued input arrives then), then the engine.
  static void frames(int count) {
    for (int i = 0; i < count; ++i) {
      lh::Input::beginFrame();
      lh::Engine::instance().frame(1.0 / 60);
    }
  }

 protected:
  static lh::GameObject* find(const std::string& path) { return lh::find(path); }
  static bool shown(const std::string& path) {
    const lh::GameObject* object = find(path);
    return object && object->activeInHierarchy();
  }
  static void click(const std::string& path) {
    find(path)->getComponent<lh::Button>()->click();
    frames(1);
  }

  std::unique_ptr<lh::AudioSystem> audio;
  lh::AudioSource* driveSound = nullptr;
};

}  // namespace lh::menus
