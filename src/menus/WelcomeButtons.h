#pragma once
// One button of the welcome screen; `Button` names what it does ("Play", "EnterName",
// "Achievements", "LeaderBoard", "Vote", "NeverVote", "Later", "CloseQuality", "Facebook",
// "Instagram", "YouTube", "Privacy"). The Button on the same object calls OnClick.
#include "platform/core/Component.h"

#include <string>

namespace lh::menus {

class WelcomeButtons : public lh::Component {
 public:
  std::string Button;

  void OnClick();
  // Loads a scene behind the loading bar "UI/LoadScreen/Panel/Slider".
  lh::Routine loadAsync(std::string levelName);

  void awake() override;

 private:
  void play();
  void enterName();
  void vote(bool rate);
  void openSocial(const char* appLink, const char* webLink);
};

}  // namespace lh::menus
