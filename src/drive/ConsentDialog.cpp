/*
 * Connects a panel with two buttons to the local consent service. awake wires the buttons to reply
 * and hands the service a function that leads to ask; ask stores the answer callback and shows the
 * panel, and reply hides it and passes the choice on.
 */
#include "drive/ConsentDialog.h"

#include "platform/core/GameObject.h"
#include "platform/services/ConsentService.h"
#include "platform/ui/Selectable.h"

namespace lh::drive {

namespace {

lh::LocalConsentService* localService() {
  // Null when another kind of consent service is current; the dialog then registers no presenter.
  return dynamic_cast<lh::LocalConsentService*>(&lh::ConsentService::current());
}

void bind(lh::GameObject& panel, const char* name, lh::Object& owner,
          std::function<void()> action) {
  lh::GameObject* object = panel.find(name);
  auto* button = object ? object->getComponent<lh::Button>() : nullptr;
  if (!button) return;
  button->onClick.removeAllListeners();
  button->onClick.addListener(owner, std::move(action));
}

}  // namespace

lh::GameObject* ConsentDialog::panel() const { return gameObject().find("Panel"); }

void ConsentDialog::awake() {
  if (lh::GameObject* shown = panel()) {
    bind(*shown, "Accept", *this, [this] { reply(true); });
    bind(*shown, "Decline", *this, [this] { reply(false); });
  }
  if (lh::LocalConsentService* service = localService()) {
    service->presenter([self = lh::Ref<ConsentDialog>(this)](std::function<void(bool)> answer) {
      if (self) self->ask(std::move(answer));
    });
  }
}

void ConsentDialog::onDestroy() {
  if (lh::LocalConsentService* service = localService()) service->presenter(nullptr);
}

void ConsentDialog::ask(std::function<void(bool)> answer) {
  answer_ = std::move(answer);
  if (lh::GameObject* shown = panel()) shown->setActive(true);
}

void ConsentDialog::reply(bool granted) {
  if (lh::GameObject* shown = panel()) shown->setActive(false);
  // Moved out before the call, so an answer that leads straight to another ask can store a new
  // callback without disturbing the one running.
  if (auto answer = std::move(answer_)) answer(granted);
}

}  // namespace lh::drive
