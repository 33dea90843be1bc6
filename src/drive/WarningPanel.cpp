/*
 * Enabling the panel rewrites its text from the saved job state and starts a timer; the timer and
 * the close button both end by deactivating the object.
 */
#include "drive/WarningPanel.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/Prefs.h"

namespace lh::drive {

// The job is tested first, since the trailer's state matters only once there is a job. A coupled
// trailer is the last case and names the destination.
std::string WarningPanel::hint() {
  std::string next;
  if (state::Prefs::Job::JobID() == 0) {
    next = "Drive to a job point in a city to take a cargo.";
  } else if (!state::Prefs::IsTrailerContacted()) {
    next = "Follow the arrow to your trailer, back up to it and couple it.";
  } else {
    next = "Follow the route to " + state::Prefs::Job::To() + ".";
  }
  return "Drive carefully! " + next + "\nWatch your fuel and the speed limits.";
}

void WarningPanel::awake() {
  lh::GameObject* close = gameObject().find("Close");
  auto* button = close ? close->getComponent<lh::Button>() : nullptr;
  // Without a close button the panel still works, as the timer hides it.
  if (!button) return;
  button->onClick.removeAllListeners();
  button->onClick.addListener(*this, [this] { gameObject().setActive(false); });
}

void WarningPanel::onEnable() {
  lh::GameObject* line = gameObject().find("Text");
  if (auto* text = line ? line->getComponent<lh::Text>() : nullptr) text->text = hint();
  startRoutine(hideLater(), "hideLater");
}

lh::Routine WarningPanel::hideLater() {
  co_await lh::waitSeconds(showSeconds);
  gameObject().setActive(false);
}

}  // namespace lh::drive
