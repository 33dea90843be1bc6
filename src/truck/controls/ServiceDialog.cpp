/*
 * Fills and shows one shared dialog for a paid service, with an optional video in place of
 * payment. openServiceDialog() writes the texts, binds the buttons to the offer's actions,
 * arranges them and shows the dialog last. The dialog object is reused, so each opening must
 * replace what the previous offer left in it. Paying does not hide it here; the close button or
 * closeServiceDialog() does.
 */
#include "truck/controls/ServiceDialog.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "truck/controls/ControlParts.h"

namespace lh::truck {

namespace {

constexpr float kButtonsApart = 240;  // x of the pay and video buttons either side of the middle

void setLabel(lh::GameObject* dialog, const char* path, const std::string& value) {
  lh::GameObject* label = dialog ? dialog->find(path) : nullptr;
  if (auto* text = label ? label->getComponent<lh::Text>() : nullptr) text->text = value;
}

lh::Button* buttonAt(lh::GameObject& dialog, const char* path) {
  lh::GameObject* object = dialog.find(path);
  return object ? object->getComponent<lh::Button>() : nullptr;
}

// The actions hold what they act on by Ref, so the dialog's own button owns them.
void bind(lh::Button* button, std::function<void()> action) {
  if (!button) return;
  // Without this the actions of earlier offers would run too. An empty action leaves the button
  // with no listener.
  button->onClick.removeAllListeners();
  if (action) button->onClick.addListener(button->gameObject(), std::move(action));
}

void placeX(lh::GameObject& dialog, const char* path, float x) {
  lh::GameObject* object = dialog.find(path);
  if (auto* rect = object ? object->getComponent<lh::RectTransform>() : nullptr)
    rect->anchoredPosition.x = x;
}

}  // namespace

void openServiceDialog(lh::Scene& scene, ServiceOffer offer) {
  lh::GameObject* dialog = scene.find("UI/RepairGas");
  if (!dialog) return;
  // No video offer until rewarded videos exist: a button must never do nothing.
  const bool video = static_cast<bool>(offer.watch);
  setLabel(dialog, "Bg/Header/Title", offer.title);
  setLabel(dialog, "Bg/Text", video ? offer.message + offer.videoAlternative : offer.message);
  setLabel(dialog, "Bg/Pay/Text", offer.payLabel);
  setLabel(dialog, "Bg/Watch/Text", "Watch Video");
  bind(buttonAt(*dialog, "Bg/Pay"), std::move(offer.pay));
  // The action is moved away here, which is why its presence was noted in video beforehand.
  bind(buttonAt(*dialog, "Bg/Watch"), std::move(offer.watch));
  if (lh::Button* watch = buttonAt(*dialog, "Bg/Watch")) watch->interactable = true;
  // The dialog is held by Ref and tested on the click, since the listener outlives this call.
  bind(buttonAt(*dialog, "Bg/Close"), [shown = lh::Ref<lh::GameObject>(dialog)] {
    if (shown) shown->setActive(false);
  });
  setShown(dialog, "Bg/Watch", video);
  placeX(*dialog, "Bg/Watch", -kButtonsApart);
  // Beside a video button the pay button sits at 240 and the other at -240; alone it takes the
  // middle.
  placeX(*dialog, "Bg/Pay", video ? kButtonsApart : 0);
  dialog->setActive(true);
}

void closeServiceDialog(lh::Scene& scene) { setShown(scene.find("UI/RepairGas"), false); }

}  // namespace lh::truck
