#pragma once
// The ear of the scene, on the main camera: sounds are heard from its object's position and
// facing. It also carries the master volume and pauses sound while the app is in the background.
#include "platform/core/Component.h"

namespace lh {

class AudioSystem;

class AudioListener final : public Component {
 public:
  // Master volume of all sound, 0 to 1 (the saved "Audio" setting).
  static float volume();
  static void volume(float value);
  // Holds every sound where it is, or lets it go on.
  static bool pause();
  static void pause(bool value);

  void onEnable() override;
  void onDisable() override;
  // Sound stops with the app in the background and goes on where it was when the app returns.
  void onApplicationPause(bool paused) override;

  void detachFromSystem() { system_ = nullptr; }

 private:
  AudioSystem* system_ = nullptr;
};

}  // namespace lh
