/*
 * A click and a key press both toggle the in-game menu by asking menuOpen() at that moment, so the
 * component keeps no open state.
 */
#include "menus/PauseButton.h"

#include "menus/OnSettingsEnable.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Selectable.h"

namespace lh::menus {

void PauseButton::awake() {
  auto* button = gameObject().getComponent<lh::Button>();
  if (!button) return;
  button->onClick.addListener(*this, [] {
    if (menuOpen()) {
      closeMenu();
    } else {
      openMenu();
    }
  });
}

void PauseButton::update() {
  bool pressed = false;
  for (const char* key : kKeys) pressed = pressed || lh::Input::keyDown(key);
  if (!pressed) return;
  // Closing by key bypasses the button, so it works even while the button is not interactable.
  if (menuOpen()) {
    closeMenu();
  } else if (auto* button = gameObject().getComponent<lh::Button>()) {
    button->click();  // as a finger would: nothing while the button is not interactable
  }
}

}  // namespace lh::menus
