/*
 * Turns a string with optional markup into positioned glyph quads. layoutText runs in stages:
 * markup runs become one flat array of characters, breakLines cuts it into index ranges,
 * measureLines gives each range its height, and a last pass places the quads from the top line
 * down. Atlas measures are in baked pixels, so each stage scales them by size / bakedEm(). Text
 * keeps the latest result: populate draws what layoutFor returns, and layoutFor lays out again
 * only when an input differs from the stored key.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RichText.h"
#include "platform/ui/UiAtlas.h"

namespace lh {

namespace {

// One code point with its style already resolved, so later stages need neither the runs nor the
// settings to measure it.
struct Character {
  char32_t code;
  const Glyph* glyph;  // nullptr for breaks and glyph-less spaces
  glm::vec4 color;
  bool bold;
  float size;
};

struct Line {
  std::size_t begin = 0, end = 0;  // characters [begin, end)
  float width = 0.0f;
  float ascent = 0.0f, height = 0.0f;
};

// A character the font lacks borrows the glyph of '?' but keeps its own code, which kerning and
// the placed codePoint go on using. If '?' is missing too, the glyph stays null and the character
// takes no width.
std::vector<Character> characters(const std::vector<TextRun>& runs, const TextSettings& settings) {
  const UiAtlas& atlas = UiAtlas::instance();
  std::vector<Character> out;
  for (const TextRun& run : runs) {
    const bool bold = run.bold || settings.bold;
    const float size = run.size > 0.0f ? run.size : settings.fontSize;
    const glm::vec4 color = run.hasColor ? run.color : settings.color;
    for (char32_t code : run.text) {
      const Glyph* glyph = code == U'\n' ? nullptr : atlas.glyph(code, bold);
      if (!glyph && code != U'\n') glyph = atlas.glyph(U'?', bold);
      out.push_back({code, glyph, color, bold, size});
    }
  }
  return out;
}

// Pen movement from character i to the next. Kerning counts only between neighbours of equal
// weight that both have glyphs. With a baked em of 56, an advance of 30 and kerning of -2 give 28
// * 14 / 56 = 7 units at size 14.
float advanceOf(const std::vector<Character>& text, std::size_t i) {
  const UiAtlas& atlas = UiAtlas::instance();
  const Character& c = text[i];
  if (!c.glyph) return 0.0f;
  float advance = c.glyph->advance;
  if (i + 1 < text.size() && text[i + 1].glyph && text[i + 1].bold == c.bold)
    advance += atlas.kerning(c.code, text[i + 1].code, c.bold);
  return advance * c.size / atlas.bakedEm();
}

// Greedy word wrap: a line breaks at its last space when the next character would overflow,
// or before that character when the line is one long word.
std::vector<Line> breakLines(const std::vector<Character>& text, float width, bool wrap) {
  std::vector<Line> lines;
  Line line;
  std::size_t lastSpace = std::string::npos;
  float widthAtSpace = 0.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i].code == U'\n') {
      // The break character belongs to neither line: "a\n" gives [0, 1) and an empty [2, 2).
      line.end = i;
      lines.push_back(line);
      line = Line{i + 1, i + 1};
      lastSpace = std::string::npos;
      continue;
    }
    const float advance = advanceOf(text, i);
    const bool isSpace = text[i].code == U' ';
    // Spaces may hang past the width without causing a break. The check on line.begin keeps a
    // character wider than the rect from pushing an empty line ahead of itself.
    if (wrap && !isSpace && line.width + advance > width && i > line.begin) {
      if (lastSpace != std::string::npos) {
        // With width 50 and 10 per character, "ab cdef" overflows at 'e': the line becomes "ab"
        // with width 20, and the new one starts with the 20 of "cd", which the loop had already
        // passed.
        line.end = lastSpace;
        line.width = widthAtSpace;
        lines.push_back(line);
        line = Line{lastSpace + 1, lastSpace + 1};
        line.width = 0.0f;
        for (std::size_t k = lastSpace + 1; k < i; ++k) line.width += advanceOf(text, k);
      } else {
        line.end = i;
        lines.push_back(line);
        line = Line{i, i};
      }
      // The remembered space now lies before the new line's begin; using it again would cut that
      // line backwards.
      lastSpace = std::string::npos;
    }
    if (isSpace) {
      lastSpace = i;
      // Taken before the space's own advance is added, so the space at a break does not shift
      // centred or right-aligned lines.
      widthAtSpace = line.width;
    }
    line.width += advance;
  }
  // The last line is pushed even when empty, so an empty text still has one line.
  line.end = text.size();
  lines.push_back(line);
  return lines;
}

// The largest character of a line decides its height and which weight's metrics apply; an empty
// line uses the settings instead. Line spacing scales the height but not the ascent, so the extra
// room falls below the baseline.
void measureLines(std::vector<Line>& lines, const std::vector<Character>& text,
                  const TextSettings& settings) {
  const UiAtlas& atlas = UiAtlas::instance();
  for (Line& line : lines) {
    float size = line.begin < line.end ? 0.0f : settings.fontSize;
    bool bold = settings.bold;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (text[i].size > size) size = text[i].size, bold = text[i].bold;
    }
    const float scale = size / atlas.bakedEm();
    line.ascent = atlas.metrics(bold).ascent * scale;
    line.height = atlas.metrics(bold).lineHeight() * scale * settings.lineSpacing;
  }
}

// Reads the enum value as row * 3 + column, so the enumerators must keep that order. Value 5 is
// row 1, column 2 and gives {1.0, 0.5}: right edge, half height.
glm::vec2 anchorFactors(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  return {(index % 3) * 0.5f, 1.0f - (index / 3) * 0.5f};  // x: 0 left; y: 1 top
}

}  // namespace

TextLayout layoutText(std::string_view source, bool richText, const TextSettings& settings,
                      const UiRect& rect) {
  const UiAtlas& atlas = UiAtlas::instance();
  TextLayout layout;
  layout.fontSize = settings.fontSize;
  if (!atlas.hasFont() || settings.fontSize <= 0.0f) return layout;
  const std::vector<Character> text = characters(parseRichText(source, richText), settings);
  std::vector<Line> lines = breakLines(text, rect.size.x, settings.wrap);
  measureLines(lines, text, settings);
  if (settings.truncate) {
    // Lines below the rect are dropped, but the first always stays: a text a little too tall
    // for its box should show, not vanish.
    float height = 0.0f;
    std::size_t kept = 0;
    for (; kept < lines.size(); ++kept) {
      // The tolerance absorbs rounding when the lines fill the rect exactly. Three lines of 20 in
      // a height of 50 stop at two, since the third would reach 60.
      if (kept > 0 && height + lines[kept].height > rect.size.y + 0.01f) break;
      height += lines[kept].height;
    }
    lines.resize(kept);
  }
  float blockHeight = 0.0f;
  for (const Line& line : lines) {
    blockHeight += line.height;
    layout.size.x = std::max(layout.size.x, line.width);
  }
  layout.size.y = blockHeight;
  layout.lineCount = static_cast<int>(lines.size());
  const glm::vec2 factors = anchorFactors(settings.alignment);
  // Spare height is split by the anchor: a block of 40 in a rect of 100 starts 30 below the top
  // when centred. A block taller than the rect makes the spare height negative, so a centred one
  // sticks out equally at both ends.
  float top = rect.max().y - (rect.size.y - blockHeight) * (1.0f - factors.y);
  for (const Line& line : lines) {
    const float baseline = top - line.ascent;
    float pen = rect.min.x + (rect.size.x - line.width) * factors.x;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Character& c = text[i];
      if (c.glyph && c.glyph->size.x > 0.0f) {
        const float scale = c.size / atlas.bakedEm();
        TextLayoutGlyph placed;
        placed.min = {pen + c.glyph->offset.x * scale, baseline + c.glyph->offset.y * scale};
        placed.max = placed.min + c.glyph->size * scale;
        placed.uv = c.glyph->uv;
        placed.color = c.color;
        placed.codePoint = c.code;
        layout.glyphs.push_back(placed);
      }
      // Glyphs without a size draw nothing but still move the pen, by the same advance that
      // breakLines summed into line.width.
      pen += advanceOf(text, i);
    }
    top -= line.height;
  }
  return layout;
}

// Filled by position, so the order must match CacheKey. A new field that affects layout belongs
// here, in CacheKey and in the comparison in layoutFor, or a stale layout would be returned.
Text::CacheKey Text::key(const UiRect& rect) const {
  return {text,
          fontSize,
          fontStyle,
          alignment,
          richText,
          lineSpacing,
          horizontalOverflow,
          verticalOverflow,
          resizeTextForBestFit,
          resizeTextMinSize,
          resizeTextMaxSize,
          color,
          rect};
}

// The reference points at the cache entry, whose contents are replaced by the next call with other
// inputs.
const TextLayout& Text::layoutFor(const UiRect& rect) const {
  // Compared field by field first: building a key copies the text, which most frames need not.
  const CacheKey& last = cachedKey_;
  if (cacheValid_ && last.text == text && last.fontSize == fontSize &&
      last.fontStyle == fontStyle && last.alignment == alignment && last.richText == richText &&
      last.lineSpacing == lineSpacing && last.horizontal == horizontalOverflow &&
      last.vertical == verticalOverflow && last.bestFit == resizeTextForBestFit &&
      last.minSize == resizeTextMinSize && last.maxSize == resizeTextMaxSize &&
      last.color == color && last.rect.min == rect.min && last.rect.size == rect.size)
    return cached_;
  CacheKey now = key(rect);
  TextSettings settings;
  settings.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  settings.alignment = alignment;
  settings.lineSpacing = lineSpacing;
  settings.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  settings.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  settings.color = color;
  settings.fontSize = static_cast<float>(fontSize);
  if (resizeTextForBestFit) {
    // The largest size whose text fits the rect: wrapped within the width, lines within the
    // height, and no line wider than the rect (a single long word).
    int low = std::max(1, resizeTextMinSize), high = std::max(low, resizeTextMaxSize);
    TextSettings trial = settings;
    // With truncation on, dropped lines would shrink the measured height and sizes that are too
    // large would seem to fit.
    trial.truncate = false;
    while (low < high) {
      // Rounds up so that low = middle always advances: for 10 and 11 it tries 11, where rounding
      // down would try 10 forever. From 10 to 40 it tries 25 and, if that fits, 33. The minimum is
      // used even when it does not fit.
      const int middle = (low + high + 1) / 2;
      trial.fontSize = static_cast<float>(middle);
      const TextLayout attempt = layoutText(text, richText, trial, rect);
      const bool fits =
          attempt.size.y <= rect.size.y + 0.01f && attempt.size.x <= rect.size.x + 0.01f;
      if (fits)
        low = middle;
      else
        high = middle - 1;
    }
    settings.fontSize = static_cast<float>(low);
  }
  cached_ = layoutText(text, richText, settings, rect);
  cachedKey_ = std::move(now);
  cacheValid_ = true;
  return cached_;
}

// Goes around the cache, leaving layoutFor's entry intact. Newlines still break lines, and best
// fit is ignored.
glm::vec2 Text::preferredSize() const {
  TextSettings settings;
  settings.fontSize = static_cast<float>(fontSize);
  settings.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  settings.lineSpacing = lineSpacing;
  settings.wrap = false;
  settings.truncate = false;
  return layoutText(text, richText, settings, UiRect{{0, 0}, {1e6f, 1e6f}}).size;
}

void Text::populate(UiMesh& mesh, const UiRect& rect) const {
  mesh.texture = {};
  for (const TextLayoutGlyph& glyph : layoutFor(rect).glyphs)
    mesh.addQuad(glyph.min, glyph.max, {glyph.uv.x, glyph.uv.y}, {glyph.uv.z, glyph.uv.w},
                 toColor8(glyph.color));
}

}  // namespace lh
