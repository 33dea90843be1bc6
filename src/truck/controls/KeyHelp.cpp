/*
 * Builds the help text once in awake() from a fixed table, and toggles the panel on F1 in
 * update().
 */
#include "truck/controls/KeyHelp.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace lh::truck {

namespace {

struct KeyLine {
  const char* keys;
  const char* does;
};

// These rows are display text only: changing one changes the help, not which key does what.
constexpr KeyLine kKeys[] = {
    {"W / Up", "gas"},
    {"S / Down", "brake"},
    {"A D / Left Right", "steer"},
    {"Space", "handbrake"},
    {"R", "retarder"},
    {"I", "start or stop the engine"},
    {"G", "drive or reverse"},
    {"PageUp / PageDown", "gear up or down"},
    {"C", "next camera"},
    {"Mouse wheel", "zoom the orbit camera"},
    {"L", "headlights"},
    {"Z / X", "left or right indicator"},
    {"K", "hazard lights"},
    {"V", "wipers"},
    {"H", "horn"},
    {"T", "couple the trailer"},
    {"P / Escape", "in-game menu"},
    {"F1", "this help"},
};

}  // namespace

std::string KeyHelp::keysText() {
  std::string text;
  for (const KeyLine& line : kKeys) {
    // The break goes before each line except the first, so the text has no empty line at its end.
    if (!text.empty()) text += '\n';
    text += std::string(line.keys) + "   " + line.does;
  }
  return text;
}

void KeyHelp::awake() {
  if (Keys) Keys->text = keysText();
}

void KeyHelp::update() {
  // The panel's own active flag is the only state, so each press flips what is there.
  if (Panel && lh::Input::keyDown("F1")) Panel->setActive(!Panel->activeSelf());
}

}  // namespace lh::truck
