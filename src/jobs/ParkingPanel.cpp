/*
 * Switches the parking panel on and leaves exactly one of its three parts showing, chosen by the
 * mode string.
 */
#include "jobs/ParkingPanel.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace lh::jobs {

namespace {

void setShown(lh::GameObject& panel, const char* path, bool shown) {
  // A part missing from the panel is skipped, so the others still switch.
  if (lh::GameObject* part = panel.find(path)) part->setActive(shown);
}

}  // namespace

void ShowParkUi(const std::string& item) {
  lh::GameObject* panel = lh::find(kParkingPanel);
  if (!panel) return;
  panel->setActive(true);
  const bool slider = item == "slider", wrong = item == "wrong";
  setShown(*panel, "Bg/Wrong", wrong);
  setShown(*panel, "Bg/Slider", slider);
  setShown(*panel, "Bg/Button", !slider && !wrong);
}

}  // namespace lh::jobs
