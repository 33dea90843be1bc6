/*
 * Describes the UI component types to the ComponentRegistry as pairs of a content name and a
 * member pointer. registerUiComponents fetches the one shared registry and hands it to three
 * helpers, one each for layout, graphics and controls. Types with fields in common pass their
 * builder through a template that adds the shared part and returns the same builder, so the type's
 * own fields can follow in one chain. The strings are independent of the C++ names: renaming a
 * member leaves content readable, while changing a string does not.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiAnimation.h"

namespace lh {

namespace {

// The fields every control shares.
template <class T>
TypeBuilder<T>& selectableFields(TypeBuilder<T>& type) {
  // The builder comes in as a non-const reference, which a temporary cannot bind to; that is why
  // callers keep the result of add in a local variable first.
  return type.field("interactable", &T::interactable)
      .field("targetGraphic", &T::targetGraphic)
      .field("normalColor", &T::normalColor)
      .field("pressedColor", &T::pressedColor)
      .field("disabledColor", &T::disabledColor)
      .field("colorMultiplier", &T::colorMultiplier)
      .field("fadeDuration", &T::fadeDuration);
}

// &T::color also finds a member inherited from a base, so one template serves every graphic type
// without naming that base.
template <class T>
TypeBuilder<T>& graphicFields(TypeBuilder<T>& type) {
  return type.field("color", &T::color).field("raycastTarget", &T::raycastTarget);
}

void registerLayout(ComponentRegistry& registry) {
  // On the object of an outermost canvas these five values do not last: UiSystem::layoutCanvas
  // overwrites them at each layout to fit the screen.
  registry.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
  // sortingOrder counts between outermost canvases; UiSystem lays out a canvas below another one
  // as part of its parent's tree and does not sort it.
  registry.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("expandToFit", &Canvas::expandToFit)
      .field("scaleWithScreenSize", &Canvas::scaleWithScreenSize)
      .field("scaleFactor", &Canvas::scaleFactor)
      .field("sortingOrder", &Canvas::sortingOrder);
  registry.add<CanvasGroup>("CanvasGroup")
      .field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  // With showMaskGraphic off the mask still clips its children, and its own graphic can still take
  // touches.
  registry.add<Mask>("Mask").field("showMaskGraphic", &Mask::showMaskGraphic);
  registry.add<UiAnimation>("UiAnimation")
      .field("clips", &UiAnimation::clips)
      .field("playOnEnable", &UiAnimation::playOnEnable)
      .field("useRealTime", &UiAnimation::useRealTime);
}

void registerGraphics(ComponentRegistry& registry) {
  // Content says "Image" although the class is UiImage.
  auto image = registry.add<UiImage>("Image");
  // The enumerations have JSON converters in UiTypes.h that accept a name or an index: "Filled"
  // and 2 are the same image type, and 3 throws. The meaning of fillOrigin follows fillMethod: 1
  // is the right edge for Horizontal but the top for Vertical.
  graphicFields(image)
      .field("sprite", &UiImage::sprite)
      .field("type", &UiImage::type)
      .field("fillMethod", &UiImage::fillMethod)
      .field("fillOrigin", &UiImage::fillOrigin)
      .field("fillAmount", &UiImage::fillAmount)
      .field("fillClockwise", &UiImage::fillClockwise)
      .field("preserveAspect", &UiImage::preserveAspect)
      .field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier);
  auto raw = registry.add<RawImage>("RawImage");
  graphicFields(raw).field("uvRect", &RawImage::uvRect).field("round", &RawImage::round);
  auto text = registry.add<Text>("Text");
  // TextAnchor counts row by row from the upper left, so an alignment of 4 is MiddleCenter.
  graphicFields(text)
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .field("fontStyle", &Text::fontStyle)
      .field("alignment", &Text::alignment)
      .field("richText", &Text::richText)
      .field("lineSpacing", &Text::lineSpacing)
      .field("horizontalOverflow", &Text::horizontalOverflow)
      .field("verticalOverflow", &Text::verticalOverflow)
      .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .field("resizeTextMinSize", &Text::resizeTextMinSize)
      .field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

void registerControls(ComponentRegistry& registry) {
  auto button = registry.add<Button>("Button");
  // The returned builder can be dropped here: the shared fields are already added, and no others
  // are listed for this type.
  selectableFields(button);
  auto hold = registry.add<HoldButton>("HoldButton");
  selectableFields(hold);
  auto toggle = registry.add<Toggle>("Toggle");
  selectableFields(toggle)
      .field("isOn", &Toggle::isOn)
      .field("group", &Toggle::group)
      .field("graphic", &Toggle::graphic);
  registry.add<ToggleGroup>("ToggleGroup").field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  auto slider = registry.add<Slider>("Slider");
  selectableFields(slider)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect);
  auto input = registry.add<InputField>("InputField");
  selectableFields(input)
      .field("text", &InputField::text)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("characterLimit", &InputField::characterLimit);
  // Does not go through selectableFields, so it takes none of the shared colour and fade fields.
  registry.add<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movementType", &ScrollRect::movementType)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate)
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace

// Nothing here registers itself during static initialisation; the types are added when this call
// runs.
void registerUiComponents() {
  ComponentRegistry& registry = ComponentRegistry::instance();
  registerLayout(registry);
  registerGraphics(registry);
  registerControls(registry);
}

}  // namespace lh
