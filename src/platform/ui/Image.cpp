/*
 * Generates the geometry of pictures: whole, nine-sliced, partly filled or round. Each populate()
 * first resolves its texture and uv area, gives the mesh that texture, and stops there if the rect
 * has no area. The fills and the round image work in a unit square, with (0, 0) at the bottom
 * left, and unitVertex() maps its points to rect and texture alike, so a partial shape uncovers
 * the picture instead of squeezing it. Simple and sliced images compute their quads directly.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

namespace lh {

namespace {

// A point of the rect and the matching texture coordinate, from a point of the unit square.
UiVertex unitVertex(glm::vec2 unit, const UiRect& rect, const ResolvedSprite& art,
                    glm::u8vec4 color) {
  // The v ends are swapped because v runs from the top: unit.y 0 takes art.uv.w, the bottom of the
  // sprite, and unit.y 1 takes art.uv.y.
  const glm::vec2 position = rect.min + rect.size * unit;
  const glm::vec2 uv(art.uv.x + (art.uv.z - art.uv.x) * unit.x,
                     art.uv.w + (art.uv.y - art.uv.w) * unit.y);
  return {position, uv, color};
}

// Where a ray from the centre of the unit square at this angle (degrees, 0 = right,
// counter-clockwise) leaves the square.
glm::vec2 squareEdgePoint(float degrees) {
  const float radians = glm::radians(degrees);
  const glm::vec2 direction(std::cos(radians), std::sin(radians));
  // Stretches the direction until its longer component is 0.5, which puts the point on the border:
  // 0 degrees gives (1, 0.5), 45 degrees the corner (1, 1). The longer component is never below
  // about 0.7, so the division is sound.
  const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
  return glm::vec2(0.5f) + direction * reach;
}

}  // namespace

void UiImage::populate(UiMesh& mesh, const UiRect& rect) const {
  const ResolvedSprite art = resolveSprite(sprite);
  mesh.texture = art.texture;
  // The aspect division in populateSimple() relies on this check for a height above zero.
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  switch (type) {
    case ImageType::Simple:
      populateSimple(mesh, rect, art);
      break;
    case ImageType::Sliced:
      populateSliced(mesh, rect, art);
      break;
    case ImageType::Filled:
      if (fillMethod == FillMethod::Radial360) {
        populateRadialFill(mesh, rect, art);
      } else {
        populateLinearFill(mesh, rect, art);
      }
      break;
  }
}

// Takes the rect by value because preserveAspect shrinks it. A square sprite in a 200 x 100 rect
// is wider than its aspect of 1, so it becomes 100 x 100 and moves 50 to the right to stay
// centred.
void UiImage::populateSimple(UiMesh& mesh, UiRect rect, const ResolvedSprite& art) const {
  if (preserveAspect && art.size.x > 0.0f && art.size.y > 0.0f) {
    const float aspect = art.size.x / art.size.y;
    const glm::vec2 fitted = rect.size.x / rect.size.y > aspect
                                 ? glm::vec2(rect.size.y * aspect, rect.size.y)
                                 : glm::vec2(rect.size.x, rect.size.x / aspect);
    rect.min += (rect.size - fitted) * 0.5f;
    rect.size = fitted;
  }
  mesh.addQuad(rect.min, rect.max(), {art.uv.x, art.uv.y}, {art.uv.z, art.uv.w}, toColor8(color));
}

void UiImage::populateSliced(UiMesh& mesh, const UiRect& rect, const ResolvedSprite& art) const {
  // The border holds left, bottom, right and top in sprite pixels. Without a border or a known
  // size there is nothing to slice, so the image is drawn whole, where preserveAspect applies
  // again.
  const glm::vec4 b = art.border;
  if (b == glm::vec4(0.0f) || art.size.x <= 0.0f || art.size.y <= 0.0f) {
    populateSimple(mesh, rect, art);
    return;
  }
  const float multiplier = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
  // Corners shrink together when the rect is smaller than they are, so a short panel becomes a
  // pill instead of overlapping corners.
  glm::vec2 low(b.x, b.y), high(b.z, b.w);
  low /= multiplier;
  high /= multiplier;
  const glm::vec2 spanned = low + high;
  // One factor serves both axes, so corners keep their shape. If top and bottom need 40 units and
  // the rect is 20 high, shrink is 0.5: all corners halve, and the middle row is left with no
  // height.
  const float shrink = std::min({1.0f, spanned.x > 0 ? rect.size.x / spanned.x : 1.0f,
                                 spanned.y > 0 ? rect.size.y / spanned.y : 1.0f});
  low *= shrink;
  high *= shrink;
  const float xs[4] = {rect.min.x, rect.min.x + low.x, rect.max().x - high.x, rect.max().x};
  const float ys[4] = {rect.min.y, rect.min.y + low.y, rect.max().y - high.y, rect.max().y};
  const glm::vec2 uvPerPixel((art.uv.z - art.uv.x) / art.size.x,
                             (art.uv.w - art.uv.y) / art.size.y);
  // Uses the original border b, not the shrunken low and high: a smaller corner must still show
  // the whole corner of the sprite.
  const float us[4] = {art.uv.x, art.uv.x + b.x * uvPerPixel.x, art.uv.z - b.z * uvPerPixel.x,
                       art.uv.z};
  // v runs from the top: the bottom row of cells uses the bottom of the sprite.
  const float vs[4] = {art.uv.w, art.uv.w - b.y * uvPerPixel.y, art.uv.y + b.w * uvPerPixel.y,
                       art.uv.y};
  const glm::u8vec4 c = toColor8(color);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Drops cells without area, such as the middle row of a pill or the side of a sprite with no
      // border there.
      if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
      mesh.addQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row + 1]},
                   {us[column + 1], vs[row]}, c);
    }
  }
}

void UiImage::populateLinearFill(UiMesh& mesh, const UiRect& rect,
                                 const ResolvedSprite& art) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
  glm::vec2 lo(0.0f), hi(1.0f);
  // Origin 0 fills from the left or the bottom, other values from the right or the top. At 0.25
  // horizontally, origin 0 covers x from 0 to 0.25 and the other covers 0.75 to 1.
  if (fillOrigin == 0) {
    hi[axis] = amount;
  } else {
    lo[axis] = 1.0f - amount;
  }
  const glm::u8vec4 c = toColor8(color);
  const UiVertex a = unitVertex(lo, rect, art, c), b = unitVertex({lo.x, hi.y}, rect, art, c),
                 d = unitVertex(hi, rect, art, c), e = unitVertex({hi.x, lo.y}, rect, art, c);
  mesh.addTriangle(a, b, d);
  mesh.addTriangle(a, d, e);
}

void UiImage::populateRadialFill(UiMesh& mesh, const UiRect& rect,
                                 const ResolvedSprite& art) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0.0f) return;
  static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f,
                                            180.0f};  // bottom, right, top, left
  // An origin outside 0 to 3 is clamped, which keeps the table index in range. Angles count
  // anticlockwise, so a clockwise fill has direction -1.
  const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
  const float direction = fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 360.0f;
  // The fan runs from the centre through the edge point at the start, every square corner the
  // sweep passes, and the edge point at the end.
  std::vector<glm::vec2> rim{squareEdgePoint(start)};
  for (float corner = 45.0f; corner < 360.0f; corner += 90.0f) {
    // Degrees the sweep travels before it meets this corner; adding 720 keeps fmod's input
    // positive. A clockwise quarter from the bottom starts at -90 with a sweep of 90: the corner
    // at 225 comes out as 45 and is kept, while 45, 135 and 315 give 225, 135 and 315 and are not.
    // The fan covers the bottom left quarter.
    float passed = std::fmod((corner - start) * direction + 720.0f, 360.0f);
    if (passed > 0.0f && passed < sweep) rim.push_back({passed, 0.0f});
  }
  // For now the entries after the first hold angles in x, not points. They must be in sweep order
  // before the next loop turns them into edge points, or the triangles would cross; the first
  // entry is a finished point and stays out of both steps.
  std::sort(rim.begin() + 1, rim.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x; });
  for (std::size_t i = 1; i < rim.size(); ++i)
    rim[i] = squareEdgePoint(start + direction * rim[i].x);
  rim.push_back(squareEdgePoint(start + direction * sweep));
  const glm::u8vec4 c = toColor8(color);
  const UiVertex centre = unitVertex(glm::vec2(0.5f), rect, art, c);
  for (std::size_t i = 0; i + 1 < rim.size(); ++i)
    mesh.addTriangle(centre, unitVertex(rim[i], rect, art, c),
                     unitVertex(rim[i + 1], rect, art, c));
}

void RawImage::populate(UiMesh& mesh, const UiRect& rect) const {
  ResolvedSprite art;
  if (texture) {
    art.texture = texture;
    // From x, y, width and height to the two corners that the other functions expect.
    art.uv = {uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
  } else {
    // With no texture, the white block gives an area in the plain colour.
    art = resolveSprite({});
  }
  mesh.texture = art.texture;
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
  if (round) {
    populateRound(mesh, rect, art);
    return;
  }
  mesh.addQuad(rect.min, rect.max(), {art.uv.x, art.uv.y}, {art.uv.z, art.uv.w}, toColor8(color));
}

void RawImage::populateRound(UiMesh& mesh, const UiRect& rect, const ResolvedSprite& art) const {
  constexpr int kSegments = 64;  // smooth at minimap sizes on a phone's screen
  const glm::u8vec4 c = toColor8(color);
  const UiVertex centre = unitVertex(glm::vec2(0.5f), rect, art, c);
  const auto rim = [&](int i) {
    // Steps of 5.625 degrees round a circle of radius 0.5 in the unit square, which unitVertex()
    // stretches to an ellipse in a rect that isn't square. rim(64) comes back to the start and
    // closes the shape.
    const float angle = 2.0f * 3.14159265f * float(i) / float(kSegments);
    return unitVertex(glm::vec2(0.5f) + 0.5f * glm::vec2(std::cos(angle), std::sin(angle)), rect,
                      art, c);
  };
  for (int i = 0; i < kSegments; ++i) mesh.addTriangle(centre, rim(i), rim(i + 1));
}

}  // namespace lh
