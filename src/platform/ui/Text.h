#pragma once
// A text widget in DejaVu Sans. Sizes are em sizes in canvas units; lines wrap at word breaks
// to the rect's width (or run on with horizontalOverflow Overflow); alignment places the block
// at one of nine points of the rect. Rich text markup is described in RichText.h. With bestFit
// the size shrinks (down to resizeTextMinSize) until the text fits its rect.
#include <string>

#include "platform/ui/Graphic.h"

namespace lh {

struct TextLayoutGlyph {
  glm::vec2 min{0}, max{0};  // local units
  glm::vec4 uv{0};
  glm::vec4 color{1.0f};
  char32_t codePoint = 0;
};

struct TextLayout {
  std::vector<TextLayoutGlyph> glyphs;
  int lineCount = 0;
  float fontSize = 0.0f;  // the size used (best fit may choose a smaller one)
  glm::vec2 size{0};      // width of the longest line, height of all lines
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  Text() { raycastTarget = false; }

  void populate(UiMesh& mesh, const UiRect& rect) const override;
  // The glyphs as they are placed in a rect of this size (cached until something changes).
  const TextLayout& layoutFor(const UiRect& rect) const;
  // Size the text takes without wrapping, at fontSize.
  glm::vec2 preferredSize() const;

 private:
  struct CacheKey {
    std::string text;
    int fontSize = 0;
    FontStyle fontStyle{};
    TextAnchor alignment{};
    bool richText = false;
    float lineSpacing = 0;
    HorizontalWrapMode horizontal{};
    VerticalWrapMode vertical{};
    bool bestFit = false;
    int minSize = 0, maxSize = 0;
    glm::vec4 color{0};
    UiRect rect;
  };
  CacheKey key(const UiRect& rect) const;
  mutable CacheKey cachedKey_;
  mutable TextLayout cached_;
  mutable bool cacheValid_ = false;
};

struct TextSettings {
  float fontSize = 14.0f;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool wrap = true;
  bool truncate = true;
  glm::vec4 color{1.0f};
};
// Lays out marked-up text in a rect (local units, y up). Characters the font lacks draw as '?'.
TextLayout layoutText(std::string_view text, bool richText, const TextSettings& settings,
                      const UiRect& rect);

}  // namespace lh
