#pragma once
// A one-line text entry (the player's name). A tap focuses it and asks for the on-screen
// keyboard; typed text arrives through TextInput; Backspace deletes, Return (or a tap
// elsewhere) ends the edit. The text is shown by its text child; the placeholder graphic shows
// while the text is empty.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace lh {

class InputField : public Selectable {
 public:
  std::string text;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // code points; 0: no limit
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  bool isFocused() const { return focused_; }
  void activateInputField();
  void deactivateInputField();
  // Replaces the text as typing would (limit applied), telling onValueChanged listeners.
  void setText(const std::string& value);

  unsigned pointerEvents() const override { return kPointerPress | kPointerClick; }
  void onPointerClick(const PointerEvent& event) override;

  void update() override;
  void onDisable() override;

  // The EventSystem tells of every press so that a tap elsewhere ends the edit.
  static void pointerPressedOn(const GameObject* target);

 private:
  void applyTyping();
  void refreshDisplay();
  bool focused_ = false;
};

}  // namespace lh
