/*
 * Carries out the welcome screen's buttons: OnClick compares Button with the known names and runs
 * the first match. Play swaps the backdrop for the loading screen and starts a routine that loads
 * the driving scene while moving the bar. The name and vote actions write preferences that
 * WelcomeInit reads when it decides whether to ask again, so the two must agree on those values.
 */
#include "menus/WelcomeButtons.h"

#include "drive/DrivingScene.h"
#include "menus/WelcomeInit.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/GamesService.h"
#include "platform/services/OpenUrl.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"
#include "state/ServicesConfig.h"

#include <algorithm>
#include <cmath>

namespace lh::menus {
namespace {

using state::ServicesConfig;

void openLink(const std::string& name) {
  const std::string link = ServicesConfig::link(name);
  if (!link.empty()) lh::openUrl(link);
}

// Blanks at either end are a slip of the finger, not part of a name.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

void WelcomeButtons::awake() {
  if (auto* button = gameObject().getComponent<lh::Button>())
    button->onClick.addListener(*this, [this] { OnClick(); });
}

void WelcomeButtons::OnClick() {
  if (Button == "Play") return play();
  if (Button == "EnterName") return enterName();
  if (Button == "Achievements") return lh::GamesService::current().showAchievementsUI();
  if (Button == "LeaderBoard") return lh::GamesService::current().showLeaderboardUI();
  if (Button == "Vote") return vote(true);
  if (Button == "NeverVote") return vote(false);
  if (Button == "Later") return drive::setShown("UI/Vote", false);
  if (Button == "CloseQuality") return drive::setShown("UI/Quality", false);
  if (Button == "Facebook") return openSocial("facebookApp", "facebookWeb");
  if (Button == "Instagram") return openSocial("instagramApp", "instagramWeb");
  if (Button == "YouTube") return openLink("youtube");
  if (Button == "Privacy") return openLink("privacy");
  lh::log::warning("welcome button " + gameObject().path() + " has no action \"" + Button + "\"");
}

void WelcomeButtons::play() {
  drive::setShown("UI/LoadScreen", true);
  drive::setShown("Bg", false);
  startRoutine(loadAsync("Main"), "loadAsync");
}

void WelcomeButtons::enterName() {
  auto* field = drive::componentAt<lh::InputField>("UI/EnterName/Bg/InputField");
  std::string name = field ? trimmed(field->text) : std::string();
  // "Guest" is also the value WelcomeInit tests for: while it is stored, the name panel opens
  // again after the next sign-in attempt, and the first frame skips SetQuality.
  if (name.empty()) name = "Guest";
  state::Prefs::Player(name);
  if (auto* local = dynamic_cast<lh::LocalGamesService*>(&lh::GamesService::current()))
    local->setUserName(name);
  drive::setText("UI/Header/Profile/Name", name);
  drive::setShown("UI/EnterName", false);
  if (WelcomeInit* welcome = drive::componentAt<WelcomeInit>("Bg/RenderCam")) welcome->SetQuality();
}

void WelcomeButtons::vote(bool rate) {
  // Refusing counts as an answer too: both choices set Voted, which ends WelcomeInit's visit count
  // and its prompt. "Later" only hides the panel, so the prompt can return.
  state::PlainKeys::Voted.set(1);
  drive::setShown("UI/Vote", false);
  if (rate) openLink("store");
}

// The app's link first; where the system cannot open it, the page's web link.
void WelcomeButtons::openSocial(const char* appLink, const char* webLink) {
  const std::string app = ServicesConfig::link(appLink);
  if (!app.empty() && lh::openUrl(app)) return;
  openLink(webLink);
}

// The name is taken by value because a coroutine keeps its own copy of it across the waits; a
// reference could outlive the caller's string before the error message uses it.
lh::Routine WelcomeButtons::loadAsync(std::string levelName) {
  // One top-level entry a frame: the driving scene has a handful, each a real step of the bar.
  lh::scenes::AsyncLoad load = lh::scenes::loadAsync(levelName, 1);
  auto* slider = drive::componentAt<lh::Slider>("UI/LoadScreen/Panel/Slider");
  const std::string label = "UI/LoadScreen/Panel/Slider/Fill Area/Fill/Text";
  while (!load.isDone()) {
    const float progress = load.progress();
    // Bar and label run ahead of the real progress: at 0.5 the bar gets 0.65 and the label reads
    // "% 61". The label is capped at 99, so it never claims completion while the loop is still
    // running.
    if (slider) slider->setValue(progress + 0.15f);
    const int percent = std::min(int(std::floor(progress * 100)) + 11, 99);
    drive::setText(label, "% " + std::to_string(percent));
    co_await lh::nextFrame();
  }
  // A failed load also ends the loop, so the error is checked afterwards; the backdrop then comes
  // back instead of leaving the player on the loading screen.
  if (!load.error().empty()) {
    lh::log::error("the scene " + levelName + " cannot be loaded: " + load.error());
    drive::setShown("UI/LoadScreen", false);
    drive::setShown("Bg", true);
  }
}

}  // namespace lh::menus
