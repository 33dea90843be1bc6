#pragma once
// A picture widget: a solid colour, a built-in shape or a texture, drawn whole ("Simple"),
// nine-sliced so that rounded corners keep their size ("Sliced"), or partly by fillAmount
// ("Filled": horizontal, vertical or radial, the gauges of the dashboard).
//
// The class is UiImage in C++ because lh::Image names the renderer's read-back picture; content
// files and scene listings call it "Image".
#include "platform/ui/Graphic.h"

namespace lh {

class UiImage : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;  // 0..1; values outside are drawn clamped
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Sliced corners are the sprite's border pixels divided by this (2: corners half as big).
  float pixelsPerUnitMultiplier = 1.0f;

  void populate(UiMesh& mesh, const UiRect& rect) const override;

 private:
  void populateSimple(UiMesh& mesh, UiRect rect, const ResolvedSprite& art) const;
  void populateSliced(UiMesh& mesh, const UiRect& rect, const ResolvedSprite& art) const;
  void populateLinearFill(UiMesh& mesh, const UiRect& rect, const ResolvedSprite& art) const;
  void populateRadialFill(UiMesh& mesh, const UiRect& rect, const ResolvedSprite& art) const;
};

// Shows a texture as it is (a camera's render texture, the map view); uvRect picks a part of it.
class RawImage : public Graphic {
 public:
  TextureHandle texture;
  glm::vec4 uvRect{0, 0, 1, 1};  // x, y (from the top left), width, height in texture units
  // Drawn as the ellipse inscribed in the rect (a round minimap) instead of the whole rect;
  // masks clip to rectangles only.
  bool round = false;

  void populate(UiMesh& mesh, const UiRect& rect) const override;

 private:
  void populateRound(UiMesh& mesh, const UiRect& rect, const ResolvedSprite& art) const;
};

}  // namespace lh
