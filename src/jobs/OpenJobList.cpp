/*
 * Turns the truck's arrival at a job point into a yes-or-no offer, and a yes into a walk through
 * the menu. The trigger shows the dialog and binds its buttons to this point; ShowList then
 * presses the menu's own buttons in turn, so the menu's usual handlers do the work. hasEntered
 * holds back further offers until a trigger exit clears it.
 */
#include "jobs/OpenJobList.h"

#include "jobs/JobList.h"
#include "menus/MenuChange.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace lh::jobs {

namespace {

void setShown(const char* path, bool shown) {
  if (lh::GameObject* object = lh::find(path)) object->setActive(shown);
}

lh::Button* buttonAt(const char* path) {
  lh::GameObject* object = lh::find(path);
  return object ? object->getComponent<lh::Button>() : nullptr;
}

// A missing object or button is skipped, so a sequence of presses carries on with its next step.
void press(const char* path) {
  if (lh::Button* button = buttonAt(path)) button->click();
}

// The offer's buttons are bound afresh each time it shows, so one dialog serves every point.
void bindOffer(OpenJobList& point) {
  if (lh::Button* yes = buttonAt("UI/ShowJobList/Bg/Yes")) {
    yes->onClick.removeAllListeners();
    // The listener holds a reference that it tests before use, so a click after the point is gone
    // does nothing.
    yes->onClick.addListener(point, [self = lh::Ref<OpenJobList>(&point)] {
      if (self) self->ShowList();
    });
  }
  if (lh::Button* no = buttonAt("UI/ShowJobList/Bg/No")) {
    no->onClick.removeAllListeners();
    no->onClick.addListener(point, [] { setShown(kJobOffer, false); });
  }
}

}  // namespace

void OpenJobList::onTriggerEnter(lh::Collider& other) {
  // The flag also keeps a second tagged collider from opening the offer again during the same
  // stay.
  if (!other.gameObject().compareTag("PlayerTraffic") || hasEntered) return;
  hasEntered = true;
  setShown(kJobOffer, true);
  bindOffer(*this);
}

void OpenJobList::onTriggerExit(lh::Collider&) {
  hasEntered = false;
  setShown(kJobOffer, false);
}

void OpenJobList::ShowList() {
  press("UI/Pause");
  // The refresh this opening asks for shows no block.
  lh::GameObject* board = lh::find(kJobBoard);
  if (auto* list = board ? board->getComponent<JobList>() : nullptr) list->refreshedTime = 0;
  lh::GameObject* header = lh::find("UI/SettingsPanel/Header");
  if (auto* tabs = header ? header->getComponent<menus::MenuChange>() : nullptr)
    tabs->OnMenuChanged("Navigation");
  setShown("UI/SettingsPanel/Settings", false);
  setShown("UI/SettingsPanel/Controls", false);
  setShown("UI/SettingsPanel/Garage", false);
  setShown("UI/SettingsPanel/Navigation", true);
  // The order matters: this button lists the jobs, and the row pressed next can only be found once
  // the list has been built.
  press("UI/SettingsPanel/Navigation/Panel/NoJob/Button");
  // Offers are numbered from 1, so this selects the first; with no offers there is no such row and
  // nothing is pressed.
  press("UI/SettingsPanel/Navigation/Jobs/ScrollView/Viewport/Content/Job1");
  setShown(kJobOffer, false);
}

}  // namespace lh::jobs
