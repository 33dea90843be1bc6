#pragma once
// Makes every UI component known to loading, copying and scene listings under the names scene
// authors use: Canvas, CanvasGroup, RectTransform, Image, RawImage, Text, Button, HoldButton,
// Toggle, ToggleGroup, Slider, InputField, ScrollRect, Mask, UiAnimation.
namespace lh {

void registerUiComponents();

}  // namespace lh
