#pragma once
// Controls that the player presses: the shared base (interactable flag, colour tint of a target
// graphic by state), Button (click listeners) and HoldButton (held while any finger is on it).
#include <glm/vec4.hpp>

#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace lh {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // The graphic tinted by state; the Graphic on the same object when left empty.
  Ref<Graphic> targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;  // real seconds: menus run at time scale 0

  // Interactable here and in every enclosing CanvasGroup.
  bool isInteractable() const;
  bool isPressed() const { return !pressedBy_.empty(); }
  SelectionState state() const;

  unsigned pointerEvents() const override { return kPointerPress; }
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;

  void awake() override;
  void update() override;
  void onDisable() override;

 protected:
  // Pointers pressing now (several fingers may press one control).
  const std::vector<int>& pressedBy() const { return pressedBy_; }
  virtual void pressChanged() {}

 private:
  void applyTint(bool instant);
  std::vector<int> pressedBy_;
  bool tintStarted_ = false;
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  unsigned pointerEvents() const override { return kPointerPress | kPointerClick; }
  void onPointerClick(const PointerEvent& event) override;
  // Clicks the button as a finger would (scripts, tests); nothing when not interactable.
  void click();
};

// Reports whether it is held now: from the first finger's press until the last finger on it
// lifts (a finger that slides off keeps holding, as a thumb on a pedal does). Two thumbs on two
// hold buttons hold both.
class HoldButton : public Selectable {
 public:
  bool pressing = false;
  UiEvent<> onDown;  // the first finger went down
  UiEvent<> onUp;    // the last finger lifted

  bool isHeld() const { return pressing; }

 protected:
  void pressChanged() override;
};

}  // namespace lh
