/*
 * Bakes fonts and icon shapes into one coverage bitmap when instance() is first called, then
 * answers lookups from tables that no longer change. bakeFonts fills the top rows with regular and
 * bold glyphs, and drawShapes fills the strip below from distance functions. Glyph sizes, metrics
 * and kerning share one unit, pixels at the baked em size, which callers scale to their font size.
 * A font that fails to load leaves its slot empty, and bold requests then use the regular one.
 */
#include "platform/ui/UiAtlas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace lh {

namespace {

// Index 0 is regular and 1 is bold, the same as in fonts_.
constexpr const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr int kFontRows = 768;  // glyphs fill the top of the atlas, shapes the strip below
// Must not be less than kFontRows, or shapes would overwrite glyphs.
constexpr int kShapeTop = 768;

// A file that cannot be opened gives an empty vector, which bakeFonts treats as a missing font.
std::vector<unsigned char> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Anti-aliased coverage of a shape from its signed distance in pixels (negative inside).
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Clamping t measures points beyond an end to the end point itself, which gives strokes round
// caps. The two ends must differ, since the squared length is a divisor.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Measures to the box shrunk by the radius, then subtracts the radius again. At the centre of a
// box with half size 48 and radius 32, q is -16 on both axes and the result is -16 - 32 = -48, the
// distance to the nearest side.
float roundedBoxDistance(glm::vec2 p, glm::vec2 center, glm::vec2 half, float radius) {
  const glm::vec2 q = glm::abs(p - center) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distance to a convex polygon whose corners run clockwise on screen (y-down pixels): the largest
// distance to an edge line, which is exact inside and near the edges where anti-aliasing looks.
float convexDistance(glm::vec2 p, const std::vector<glm::vec2>& corners) {
  float distance = -1e9f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    const glm::vec2 edge = glm::normalize(b - a);
    // With y down, a clockwise edge running right, (1, 0), gets (0, -1), which points up and out
    // of the shape. Corners in the other order would turn the shape inside out.
    const glm::vec2 outward(edge.y, -edge.x);
    distance = std::max(distance, glm::dot(p - a, outward));
  }
  return distance;
}

// The nearest segment wins, so joints come out round and overlaps merge.
float polylineDistance(glm::vec2 p, const std::vector<glm::vec2>& points, float halfWidth) {
  float distance = 1e9f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    distance = std::min(distance, segmentDistance(p, points[i], points[i + 1]));
  return distance - halfWidth;
}

}  // namespace

// The list must stay in ascending order, because glyph() finds its entries by binary search.
const std::vector<char32_t>& bakedCodePoints() {
  static const std::vector<char32_t> points = [] {
    std::vector<char32_t> list;
    for (char32_t c = 0x20; c <= 0x7E; ++c) list.push_back(c);
    for (char32_t c = 0xA0; c <= 0x17F; ++c) list.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022,
                       0x2026, 0x20AC, 0x2122, 0x2190, 0x2191, 0x2192, 0x2193})
      list.push_back(c);
    return list;
  }();
  return points;
}

struct UiAtlas::Font {
  // Must live as long as info, which points into these bytes; kerning still reads them after
  // baking.
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to baked pixels
  FontMetrics metrics;
  std::vector<char32_t> codePoints;  // sorted
  std::vector<Glyph> glyphs;         // parallel to codePoints
  std::vector<bool> present;
};

UiAtlas::UiAtlas() : alpha_(static_cast<std::size_t>(width_) * height_, 0) {
  bakeFonts();
  drawShapes();
}

// Colour is white throughout and coverage sits in alpha, so filtering at a shape's edge blends in
// no dark colour.
std::vector<std::uint8_t> UiAtlas::rgba() const {
  std::vector<std::uint8_t> texels(alpha_.size() * 4, 255);
  for (std::size_t i = 0; i < alpha_.size(); ++i) texels[i * 4 + 3] = alpha_[i];
  return texels;
}

// Defined here because destroying the fonts needs the complete Font type.
UiAtlas::~UiAtlas() = default;

const UiAtlas& UiAtlas::instance() {
  static const UiAtlas atlas;
  return atlas;
}

void UiAtlas::bakeFonts() {
  // The glyphs take the atlas's top rows.
  stbtt_pack_context pack;
  // The packer is told of kFontRows rows only, which keeps it out of the shape strip. Two pixels
  // of padding keep filtering from picking up a neighbouring glyph.
  if (!stbtt_PackBegin(&pack, alpha_.data(), width_, kFontRows, 0, 2, nullptr)) return;
  const std::vector<char32_t>& points = bakedCodePoints();
  // Both fonts bake the same list, so packed[i], codes[i] and points[i] describe the same
  // character.
  std::vector<int> codes(points.begin(), points.end());
  for (int which = 0; which < 2; ++which) {
    auto font = std::make_unique<Font>();
    font->file = readFile(kFontFiles[which]);
    if (font->file.empty() || !stbtt_InitFont(&font->info, font->file.data(),
                                              stbtt_GetFontOffsetForIndex(font->file.data(), 0))) {
      log::warning(std::string("UI: font not found or unreadable: ") + kFontFiles[which] +
                   (which == 0 ? " (texts will be empty)" : " (bold falls back to regular)"));
      continue;
    }
    std::vector<stbtt_packedchar> packed(codes.size());
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE makes the size refer to the em, as stbtt_ScaleForMappingEmToPixels does
    // below. Without it, glyph advances would not match the metrics and kerning.
    range.font_size = STBTT_POINT_SIZE(bakedEm_);
    range.array_of_unicode_codepoints = codes.data();
    range.num_chars = static_cast<int>(codes.size());
    range.chardata_for_range = packed.data();
    if (!stbtt_PackFontRanges(&pack, font->file.data(), 0, &range, 1))
      log::warning(std::string("UI: not every glyph of ") + kFontFiles[which] + " fit the atlas");
    font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, bakedEm_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
    // The font's descent is negative below the baseline; it is stored with its sign flipped.
    font->metrics = {ascent * font->scale, -descent * font->scale, gap * font->scale};
    font->codePoints = points;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      const stbtt_packedchar& c = packed[i];
      Glyph glyph;
      glyph.uv = {c.x0 / float(width_), c.y0 / float(height_), c.x1 / float(width_),
                  c.y1 / float(height_)};
      // stb measures y downwards from the baseline, so the bottom edge is negated for y up. With
      // yoff -30 and yoff2 5, the offset is -5 and the height 35.
      glyph.offset = {c.xoff, -c.yoff2};
      glyph.size = {c.xoff2 - c.xoff, c.yoff2 - c.yoff};
      glyph.advance = c.xadvance;
      font->glyphs.push_back(glyph);
      // Index 0 is the font's missing-glyph box. Marking it absent makes glyph() return null, so
      // that text layout can choose '?' instead.
      font->present.push_back(stbtt_FindGlyphIndex(&font->info, codes[i]) != 0 && c.x1 >= c.x0);
    }
    fonts_[which] = std::move(font);
  }
  stbtt_PackEnd(&pack);
}

// Shapes stand in a single row with gaps of 8 and no wrapping. The last one ends at column 1744
// and the tallest needs 256 rows below kShapeTop, so the bitmap must be at least 1744 by 1024; a
// further shape needs more width.
void UiAtlas::drawShapes() {
  int x = 0;
  auto shape = [&](const std::string& name, int w, int h, glm::vec4 border,
                   const std::function<float(glm::vec2)>& distance) {
    for (int py = 0; py < h; ++py) {
      for (int px = 0; px < w; ++px) {
        // The callback returns coverage from 0 to 1, despite its name. It is sampled at pixel
        // centres, hence the added halves.
        const float a = std::clamp(distance({px + 0.5f, py + 0.5f}), 0.0f, 1.0f);
        alpha_[static_cast<std::size_t>(kShapeTop + py) * width_ + x + px] =
            static_cast<std::uint8_t>(std::lround(a * 255.0f));
      }
    }
    AtlasSprite sprite;
    sprite.uv = {x / float(width_), kShapeTop / float(height_), (x + w) / float(width_),
                 (kShapeTop + h) / float(height_)};
    sprite.size = {float(w), float(h)};
    sprite.border = border;
    if (!name.empty()) sprites_.emplace_back(name, sprite);
    x += w + 8;
    return sprite;
  };
  // Solid quads sample the middle of a white block so that filtering never reaches its edge.
  AtlasSprite block = shape("", 8, 8, glm::vec4(0), [](glm::vec2) { return 1.0f; });
  const glm::vec2 texel(1.0f / width_, 1.0f / height_);
  white_ = block;
  // Covers texels 3 to 5 of the 8 wide block, leaving three white texels on each side.
  white_.uv = {block.uv.x + 3 * texel.x, block.uv.y + 3 * texel.y, block.uv.x + 5 * texel.x,
               block.uv.y + 5 * texel.y};
  sprites_.emplace_back("Square", white_);

  // The border equals the corner radius, so the curved parts lie wholly within it.
  shape("Rounded", 96, 96, glm::vec4(32), [](glm::vec2 p) {
    return coverage(roundedBoxDistance(p, {48, 48}, {48, 48}, 32));
  });
  shape("Circle", 128, 128, glm::vec4(0),
        [](glm::vec2 p) { return coverage(glm::length(p - glm::vec2(64)) - 64); });
  // A band 14 to either side of radius 114 runs from 100 to 128. RingThin runs from 114 to 128, so
  // both share the same outer edge.
  shape("Ring", 256, 256, glm::vec4(0),
        [](glm::vec2 p) { return coverage(std::abs(glm::length(p - glm::vec2(128)) - 114) - 14); });
  shape("RingThin", 256, 256, glm::vec4(0),
        [](glm::vec2 p) { return coverage(std::abs(glm::length(p - glm::vec2(128)) - 121) - 7); });
  shape("Shadow", 128, 128, glm::vec4(56), [](glm::vec2 p) {
    // Inside the box the distance is held at 0, giving a flat 0.55. At the tile's edge, 32 pixels
    // out, the falloff leaves about 0.008, so no hard border shows. The border of 56 is that
    // margin of 32 plus the radius of 24.
    const float d = std::max(roundedBoxDistance(p, {64, 64}, {32, 32}, 24), 0.0f);
    return 0.55f * std::exp(-d * d / (2.0f * 11.0f * 11.0f));
  });
  const float stroke = 6.5f;  // half the line width of the icons
  shape("Arrow", 96, 96, glm::vec4(0), [=](glm::vec2 p) {
    // Taking the smaller distance joins shaft and head into one shape before coverage is computed,
    // so their overlap shows no seam.
    return coverage(std::min(polylineDistance(p, {{16, 48}, {78, 48}}, stroke),
                             polylineDistance(p, {{52, 22}, {78, 48}, {52, 74}}, stroke)));
  });
  shape("Chevron", 96, 96, glm::vec4(0), [=](glm::vec2 p) {
    return coverage(polylineDistance(p, {{36, 18}, {66, 48}, {36, 78}}, stroke + 1.5f));
  });
  shape("Play", 96, 96, glm::vec4(0), [](glm::vec2 p) {
    // Corners run top left, right, bottom left: the clockwise order convexDistance needs.
    return coverage(convexDistance(p, {{24, 14}, {80, 48}, {24, 82}}));
  });
  shape("Check", 96, 96, glm::vec4(0), [=](glm::vec2 p) {
    return coverage(polylineDistance(p, {{18, 50}, {38, 70}, {78, 26}}, stroke + 1.0f));
  });
  shape("Cross", 96, 96, glm::vec4(0), [=](glm::vec2 p) {
    return coverage(std::min(polylineDistance(p, {{22, 22}, {74, 74}}, stroke),
                             polylineDistance(p, {{74, 22}, {22, 74}}, stroke)));
  });
  shape("Plus", 96, 96, glm::vec4(0), [=](glm::vec2 p) {
    return coverage(std::min(polylineDistance(p, {{48, 18}, {48, 78}}, stroke),
                             polylineDistance(p, {{18, 48}, {78, 48}}, stroke)));
  });
  shape("Minus", 96, 96, glm::vec4(0), [=](glm::vec2 p) {
    return coverage(polylineDistance(p, {{18, 48}, {78, 48}}, stroke));
  });
  shape("Pause", 96, 96, glm::vec4(0), [](glm::vec2 p) {
    return coverage(std::min(roundedBoxDistance(p, {32, 48}, {10, 32}, 5),
                             roundedBoxDistance(p, {64, 48}, {10, 32}, 5)));
  });
}

// The pointer refers to an entry of sprites_, which is filled only during construction. An unknown
// name gives null.
const AtlasSprite* UiAtlas::sprite(std::string_view name) const {
  for (const auto& [known, sprite] : sprites_) {
    if (known == name) return &sprite;
  }
  return nullptr;
}

std::vector<std::string> UiAtlas::spriteNames() const {
  std::vector<std::string> names;
  for (const auto& entry : sprites_) names.push_back(entry.first);
  return names;
}

// Null means that no usable font was loaded, the code point was not baked, or the chosen font
// lacks it. A loaded bold font that lacks a character does not fall back to the regular one.
const Glyph* UiAtlas::glyph(char32_t codePoint, bool bold) const {
  const Font* font = fonts_[bold ? 1 : 0] ? fonts_[bold ? 1 : 0].get() : fonts_[0].get();
  if (!font) return nullptr;
  auto it = std::lower_bound(font->codePoints.begin(), font->codePoints.end(), codePoint);
  if (it == font->codePoints.end() || *it != codePoint) return nullptr;
  const std::size_t index = static_cast<std::size_t>(it - font->codePoints.begin());
  return font->present[index] ? &font->glyphs[index] : nullptr;
}

const FontMetrics& UiAtlas::metrics(bool bold) const {
  // Gives callers a valid reference even when no font was loaded.
  static const FontMetrics none;
  const Font* font = fonts_[bold ? 1 : 0] ? fonts_[bold ? 1 : 0].get() : fonts_[0].get();
  return font ? font->metrics : none;
}

// Scaled from font units to baked pixels, so the result can be added directly to Glyph::advance.
float UiAtlas::kerning(char32_t left, char32_t right, bool bold) const {
  const Font* font = fonts_[bold ? 1 : 0] ? fonts_[bold ? 1 : 0].get() : fonts_[0].get();
  if (!font) return 0.0f;
  return stbtt_GetCodepointKernAdvance(&font->info, static_cast<int>(left),
                                       static_cast<int>(right)) *
         font->scale;
}

}  // namespace lh
