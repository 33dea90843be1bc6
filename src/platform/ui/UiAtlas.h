#pragma once
// The one texture most of the UI draws from: the glyphs of DejaVu Sans (regular and bold) and
// the built-in shapes (rounded panel, circle, gauge ring, soft shadow, flat icons), all white
// so that a widget's colour tints them. Sharing one texture lets a whole canvas batch into a
// few draw calls. Built on first use on the CPU; UiSystem uploads it to the renderer.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct AtlasSprite {
  glm::vec4 uv{0};      // u0, v0 (top), u1, v1 (bottom)
  glm::vec2 size{0};    // pixels
  glm::vec4 border{0};  // left, bottom, right, top pixels for slicing
};

// One baked glyph; distances in baked pixels, y up from the baseline.
struct Glyph {
  glm::vec4 uv{0};      // u0, v0 (top), u1, v1 (bottom)
  glm::vec2 offset{0};  // bottom-left corner of the quad relative to the pen on the baseline
  glm::vec2 size{0};
  float advance = 0.0f;
};

struct FontMetrics {
  float ascent = 0.0f;   // baked pixels above the baseline
  float descent = 0.0f;  // below (positive)
  float lineGap = 0.0f;
  float lineHeight() const { return ascent + descent + lineGap; }
};

class UiAtlas {
 public:
  // The atlas, built on the first call (the font files are read then).
  static const UiAtlas& instance();

  int width() const { return width_; }
  int height() const { return height_; }
  // A byte of coverage a texel, rows from the top: the atlas as it is kept.
  const std::vector<std::uint8_t>& alpha() const { return alpha_; }
  // RGBA8 rows from the top, white with the coverage in alpha: the texture to upload, made on
  // each call (kept as RGBA the atlas would hold four times the memory).
  std::vector<std::uint8_t> rgba() const;

  // A built-in shape by name, or nullptr.
  const AtlasSprite* sprite(std::string_view name) const;
  std::vector<std::string> spriteNames() const;
  // A white texel region for solid quads.
  const AtlasSprite& white() const { return white_; }

  // Pixel size of one em as baked; text sizes scale from it.
  float bakedEm() const { return bakedEm_; }
  bool hasFont() const { return fonts_[0] != nullptr; }
  // The glyph for a code point (nullptr when the font lacks it or was not baked).
  const Glyph* glyph(char32_t codePoint, bool bold) const;
  const FontMetrics& metrics(bool bold) const;
  // Extra advance between two glyphs in baked pixels (negative: closer).
  float kerning(char32_t left, char32_t right, bool bold) const;

  ~UiAtlas();

 private:
  struct Font;
  UiAtlas();
  void bakeFonts();
  void drawShapes();

  int width_ = 2048;
  int height_ = 1024;
  std::vector<std::uint8_t> alpha_;
  float bakedEm_ = 56.0f;
  std::unique_ptr<Font> fonts_[2];
  std::vector<std::pair<std::string, AtlasSprite>> sprites_;
  AtlasSprite white_;
};

// The code points baked into the atlas: printable ASCII, Latin-1, Latin Extended-A, the euro
// sign and typographic punctuation.
const std::vector<char32_t>& bakedCodePoints();

}  // namespace lh
