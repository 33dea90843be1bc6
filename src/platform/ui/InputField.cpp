/*
 * Runs a one-line text field that takes typed characters while it has the focus. At most one field
 * is tracked as focused, through focusedField(), and activating another closes it first. Each
 * update() feeds new typing through setText(), which filters it and reports changes, and then
 * redraws the text and cursor. Return, a press elsewhere or disabling the field ends the edit
 * through deactivateInputField().
 */
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextInput.h"

namespace lh {

namespace {
Ref<InputField>& focusedField() {
  static Ref<InputField> field;
  return field;
}
}  // namespace

void InputField::activateInputField() {
  if (!isInteractable() || !isActiveAndEnabled()) return;
  // The other field must close before this one opens: closing asks for the keyboard to go away,
  // and in the reverse order that would undo the request below.
  if (InputField* other = focusedField().get(); other && other != this)
    other->deactivateInputField();
  focused_ = true;
  focusedField() = this;
  TextInput::take();  // what was typed before the focus belongs to no field
  TextInput::requestKeyboard(true);
  refreshDisplay();
}

void InputField::deactivateInputField() {
  // Makes onEndEdit fire once per focus, however many paths lead here. The flag is cleared before
  // the event, so a listener that calls this again returns at once.
  if (!focused_) return;
  focused_ = false;
  if (focusedField().get() == this) focusedField() = nullptr;
  TextInput::requestKeyboard(false);
  refreshDisplay();
  onEndEdit.invoke(text);
}

void InputField::setText(const std::string& value) {
  // Worked on as code points, so characterLimit counts "é" as one although it takes two bytes, and
  // cutting never splits a character.
  std::u32string decoded = decodeUtf8(value);
  // Line breaks have no place in a one-line field.
  std::erase_if(decoded, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  if (characterLimit > 0 && decoded.size() > static_cast<std::size_t>(characterLimit))
    decoded.resize(static_cast<std::size_t>(characterLimit));
  const std::string next = encodeUtf8(decoded);
  // Compared after filtering, so input that changes nothing, such as a character beyond the limit,
  // raises no event. applyTyping() relies on this, as it calls here every frame.
  if (next == text) return;
  text = next;
  refreshDisplay();
  onValueChanged.invoke(text);
}

void InputField::onPointerClick(const PointerEvent&) { activateInputField(); }

void InputField::pointerPressedOn(const GameObject* target) {
  InputField* field = focusedField().get();
  if (!field) return;
  // A press on the field or on a child of it keeps the focus; a press elsewhere, or on no widget
  // at all (null), ends the edit.
  for (const GameObject* at = target; at; at = at->parent()) {
    if (at == &field->gameObject()) return;
  }
  field->deactivateInputField();
}

void InputField::update() {
  // Typing goes in before the redraw, so a new character shows in the same frame.
  if (focused_) applyTyping();
  refreshDisplay();
  Selectable::update();
}

void InputField::applyTyping() {
  std::u32string edited = decodeUtf8(text);
  const std::u32string typed = decodeUtf8(TextInput::take());
  // New characters always go at the end, and Backspace acts after them: with "ab" in the field,
  // typing "c" along with Backspace in one frame leaves "ab".
  edited += typed;
  if (Input::keyDown("Backspace") && !edited.empty()) edited.pop_back();
  setText(encodeUtf8(edited));
  // Comes after setText(), so onValueChanged reports the last characters before onEndEdit delivers
  // the final text.
  if (Input::keyDown("Return") || Input::keyDown("Keypad Enter")) deactivateInputField();
}

void InputField::refreshDisplay() {
  if (Text* shown = textComponent.get()) {
    // Typed text is shown as typed: a "<b>" in a name is not markup.
    shown->richText = false;
    std::string display = text;
    // The cursor shows during the first half of each second and exists only in the displayed copy,
    // never in text.
    if (focused_ && std::fmod(Time::realtimeSinceStartup(), 1.0) < 0.5) display += "|";
    shown->text = display;
  }
  if (Graphic* hint = placeholder.get()) {
    glm::vec4 tint = hint->tint();
    // The hint is hidden through the alpha of its tint, which leaves its authored colour
    // untouched.
    tint.a = text.empty() && !focused_ ? 1.0f : 0.0f;
    hint->setTint(tint);
  }
}

void InputField::onDisable() {
  // Ends the edit first, so a field disabled while in use still gives up the keyboard and sends
  // onEndEdit.
  deactivateInputField();
  Selectable::onDisable();
}

}  // namespace lh
