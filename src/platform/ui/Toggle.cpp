#include "platform/ui/Toggle.h"

#include <algorithm>

namespace lh {

void Toggle::setIsOn(bool value) { set(value, true); }
void Toggle::setIsOnWithoutNotify(bool value) { set(value, false); }

void Toggle::set(bool value, bool notify) {
  if (value == isOn) return;
  ToggleGroup* owner = group.get();
  if (!value && owner && !owner->allowSwitchOff && joined_ == owner &&
      owner->activeToggles().size() <= 1) {
    return;  // the last toggle on in a group that must keep one
  }
  isOn = value;
  if (isOn && owner && joined_ == owner) owner->turnOthersOff(*this, notify);
  showGraphic();
  if (notify) onValueChanged.invoke(isOn);
}

void Toggle::onPointerClick(const PointerEvent&) { click(); }

void Toggle::click() {
  if (!isInteractable() || !isActiveAndEnabled()) return;
  setIsOn(!isOn);
}

void Toggle::onEnable() {
  if (ToggleGroup* owner = group.get()) {
    owner->join(*this);
    joined_ = owner;
    // A second toggle that starts on in a group gives way to the one already on.
    if (isOn && owner->activeToggles().size() > 1) owner->turnOthersOff(*this, false);
  }
  showGraphic();
}

void Toggle::onDisable() {
  if (ToggleGroup* owner = group.get(); owner && joined_ == owner) owner->leave(*this);
  joined_.reset();
  Selectable::onDisable();
}

void Toggle::update() {
  // The group may be changed by code after the toggle was shown.
  if (group != joined_) {
    if (joined_) joined_->leave(*this);
    joined_ = group;
    if (joined_) joined_->join(*this);
  }
  showGraphic();
  Selectable::update();
}

void Toggle::showGraphic() {
  if (Graphic* mark = graphic.get()) {
    glm::vec4 tint = mark->tint();
    tint.a = isOn ? 1.0f : 0.0f;
    mark->setTint(tint);
  }
}

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& toggle : toggles_) {
    if (toggle && toggle->isOn) on.push_back(toggle.get());
  }
  return on;
}

void ToggleGroup::setAllTogglesOff() {
  const bool allowed = allowSwitchOff;
  allowSwitchOff = true;
  for (Ref<Toggle>& toggle : std::vector<Ref<Toggle>>(toggles_)) {
    if (toggle) toggle->setIsOn(false);
  }
  allowSwitchOff = allowed;
}

void ToggleGroup::join(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::leave(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& joined) { return !joined || joined == &toggle; });
}

void ToggleGroup::turnOthersOff(Toggle& keep, bool notify) {
  // A copy: listeners of the toggles turned off may hide or destroy others of the group.
  for (Ref<Toggle>& toggle : std::vector<Ref<Toggle>>(toggles_)) {
    if (!toggle || toggle == &keep || !toggle->isOn) continue;
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) continue;
    toggle->isOn = false;
    toggle->showGraphic();
    if (notify) toggle->onValueChanged.invoke(false);
  }
}

void ToggleGroup::onDestroy() {
  for (Ref<Toggle>& toggle : toggles_) {
    if (toggle) toggle->joined_.reset();
  }
  toggles_.clear();
}

}  // namespace lh
