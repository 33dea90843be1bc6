/*
 * Pages are found by number under the guide, and every button leads to show() with the next
 * number. A number past the last page is the signal to finish, so closing needs no handler of its
 * own.
 */
#include "drive/TutorialPages.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"
#include "state/Prefs.h"

#include <string>

namespace lh::drive {

namespace {

lh::GameObject* pageObject(const lh::GameObject& guide, int number) {
  return guide.find("Start/Page" + std::to_string(number));
}

}  // namespace

// Counts until the first missing number: with Page1, Page2 and Page4 the result is 2, and Page4 is
// not reached.
int TutorialPages::pageCount() const {
  int count = 0;
  while (pageObject(gameObject(), count + 1)) ++count;
  return count;
}

void TutorialPages::awake() {
  const int count = pageCount();
  for (int number = 1; number <= count; ++number) {
    lh::GameObject* shadow = pageObject(gameObject(), number)->find("Shadow");
    for (const char* name : {"Next", "Close"}) {
      lh::GameObject* object = shadow ? shadow->find(name) : nullptr;
      auto* button = object ? object->getComponent<lh::Button>() : nullptr;
      if (!button) continue;
      button->onClick.removeAllListeners();
      // The number is captured by value, so each button keeps its own page: on the last of three
      // pages it calls show(4), which ends the guide.
      button->onClick.addListener(*this, [this, number] { show(number + 1); });
    }
  }
  show(page);
}

void TutorialPages::show(int number) {
  const int count = pageCount();
  if (number > count) {
    // The guide has been seen once the player closes it, not when it opens.
    state::Prefs::FirstRun(false);
    lh::destroy(gameObject());
    // The guide is on its way out, so `page` and the page objects are left alone.
    return;
  }
  page = number;
  for (int other = 1; other <= count; ++other)
    pageObject(gameObject(), other)->setActive(other == number);
}

}  // namespace lh::drive
