/*
 * Keeps the list of canvases on show and works out how many screen pixels one canvas unit takes.
 * Canvases enter the list in onEnable and leave it in onDisable, so shown() follows the order of
 * enabling.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace lh {

namespace {
std::vector<Canvas*>& shownCanvases() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

float Canvas::scaleFor(glm::vec2 screenSize) const {
  if (!scaleWithScreenSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f)
    return 1.0f;
  // Logarithms turn the blend into a geometric mean: a 3840 x 1080 screen against 1920 x 1080
  // gives 1 and 0, so match 0.5 yields 2^0.5, about 1.41, while expandToFit takes the smaller and
  // yields 1.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  if (expandToFit) return std::exp2(std::min(logWidth, logHeight));
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::onEnable() {
  auto& list = shownCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::onDisable() { std::erase(shownCanvases(), this); }

const std::vector<Canvas*>& Canvas::shown() { return shownCanvases(); }

}  // namespace lh
