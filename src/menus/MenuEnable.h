#pragma once
// The pause of the in-game menu, on the pause button "UI/Pause": while the menu is open the
// driving camera stops orbiting, every sound of the scene is muted and the menu music plays;
// on leaving, time eases back in from 0.02 to 1 so the truck does not jump back into motion.
// The menu root sets the time scale to 0 when it opens and calls Enabled and Disabled.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {
class AudioSource;
}

namespace lh::menus {

inline constexpr const char* kMenuMap = "Assets/MenuNavigation";

class MenuEnable : public lh::Component {
 public:
  lh::ClipRef song;  // the menu music (scene content)
  // Shown only while the menu is open; the world's menu map when the scene names none (the
  // world builder makes it after the scene file is read).
  lh::Ref<lh::GameObject> MenuNav;

  static constexpr float kSongVolume = 0.7f;
  // Leaving the pause: the scale and fixed step to start from, and each step of the fade.
  static constexpr float kResumeScale = 0.02f;
  static constexpr float kResumeFixedStep = 0.0004f;
  static constexpr float kScaleStep = 0.04f;
  static constexpr float kFixedStepStep = 0.0008f;
  static constexpr double kStepWait = 0.03;  // game seconds

  void Enabled();
  void Disabled();
  lh::Routine FadeTimeScale();

  // The menu music's source while the menu is open (null otherwise).
  lh::AudioSource* music() const;

  void awake() override;
  void onDestroy() override;

 private:
  void setCameraOrbit(bool on);
  void restoreNormalTime();
  bool timeOwned_ = false;  // the pause or its fade holds the time scale below 1
};

}  // namespace lh::menus
