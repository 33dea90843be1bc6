#pragma once
// A check box or radio button, and the group that keeps at most one of its toggles on.
#include "platform/ui/Selectable.h"

namespace lh {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  // Read freely; write through setIsOn so that listeners and the group hear of it. A value
  // loaded from content is the starting state and notifies nobody.
  bool isOn = false;
  Ref<ToggleGroup> group;
  // Shown while on (the checkmark); its tint alpha follows isOn.
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  // Sets the state. Turning a grouped toggle on first turns the others of its group off (their
  // listeners hear false), then this toggle's listeners hear true. Unchanged: nothing happens.
  // Without notify, the others are turned off quietly too.
  void setIsOn(bool value);
  void setIsOnWithoutNotify(bool value);

  unsigned pointerEvents() const override { return kPointerPress | kPointerClick; }
  void onPointerClick(const PointerEvent& event) override;
  // Flips the toggle as a tap would (a group that forbids switching off keeps it on).
  void click();

  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  friend class ToggleGroup;
  void set(bool value, bool notify);
  void showGraphic();
  Ref<ToggleGroup> joined_;  // the group whose list holds this toggle
};

class ToggleGroup : public Component {
 public:
  // When false, tapping the toggle that is on leaves it on, so one stays chosen.
  bool allowSwitchOff = false;

  bool anyTogglesOn() const;
  // The toggles of the group that are on now.
  std::vector<Toggle*> activeToggles() const;
  // Turns every toggle of the group off, with notification (only when switching off is allowed).
  void setAllTogglesOff();

  void onDestroy() override;

 private:
  friend class Toggle;
  void join(Toggle& toggle);
  void leave(Toggle& toggle);
  void turnOthersOff(Toggle& keep, bool notify);
  std::vector<Ref<Toggle>> toggles_;  // the joined ones, in the order they joined
};

}  // namespace lh
