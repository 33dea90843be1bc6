#pragma once
// A canvas: the root of a UI tree drawn over the 3D view. Its rect covers the screen; with
// scaleWithScreenSize the reference resolution (1920 x 1080) is scaled to the screen, matching
// the width (0), the height (1) or a blend in between by logarithmic interpolation, so a layout
// made for 16:9 keeps its proportions on a 19.5:9 phone or a 4:3 tablet. With expandToFit the
// whole reference rectangle always fits on the screen instead: the scale follows whichever side
// is shorter, and the other side gains room (a 21:9 phone gets a canvas 1080 units high and
// wider than 1920), so a layout made for 16:9 never runs off the screen or into itself.
#include <glm/vec2.hpp>

#include <vector>

#include "platform/core/Component.h"

namespace lh {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  float matchWidthOrHeight = 0.5f;  // ignored with expandToFit
  bool expandToFit = false;
  bool scaleWithScreenSize = true;
  float scaleFactor = 1.0f;  // used when scaleWithScreenSize is off
  int sortingOrder = 0;      // higher canvases draw over lower ones and take touches first

  // Screen pixels per canvas unit for a screen of this size.
  float scaleFor(glm::vec2 screenSize) const;

  void onEnable() override;
  void onDisable() override;

  // Shown canvases, in the order they were shown (UiSystem sorts them).
  static const std::vector<Canvas*>& shown();
};

// Fades and gates a widget with all its children: alpha multiplies their colours, interactable
// false makes their controls inert, blocksRaycasts false lets touches through to what is below.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace lh
