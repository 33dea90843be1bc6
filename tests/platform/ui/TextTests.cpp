// Rich text markup, line breaks, alignment and the glyphs the game's texts need.
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAtlas.h"

namespace lh {
namespace {

// One styled run a case expects. The colour is compared only when hasColor is set, so the white
// given to uncoloured runs is just a filler. Bold defaults to false, so only the bold case spells
// it out.
struct RunExpect {
  std::string text;
  bool hasColor;
  glm::vec4 color;
  bool bold = false;
};

// Each case is parsed once and compared run by run. Nested colours must return to the outer one on
// closing, an unclosed tag holds to the end of the text, and anything that isn't valid markup
// stays in the text as typed.
TEST(RichText, TagsSplitTheTextIntoStyledRuns) {
  struct Case {
    std::string markup;
    std::vector<RunExpect> runs;
  };
  // Hex 80 is 128, so the tag #008000ff and the name green must both give 128 / 255, not full
  // green.
  const glm::vec4 green(0, 128 / 255.0f, 0, 1), red(1, 0, 0, 1);
  const Case cases[] = {
      {"plain", {{"plain", false, glm::vec4(1)}}},
      {"watch an ad for <color=#008000ff>free</color> repair",
       {{"watch an ad for ", false, glm::vec4(1)},
        {"free", true, green},
        {" repair", false, glm::vec4(1)}}},
      {" <color=green>You can watch</color>",
       {{" ", false, glm::vec4(1)}, {"You can watch", true, green}}},
      {"<color=#ff000080>half</color>", {{"half", true, {1, 0, 0, 128 / 255.0f}}}},
      {"<color=#f00>short</color>", {{"short", true, red}}},
      {"<color=red>a<color=green>b</color>c</color>",
       {{"a", true, red}, {"b", true, green}, {"c", true, red}}},
      {"<b>Lvl</b> 3", {{"Lvl", false, glm::vec4(1), true}, {" 3", false, glm::vec4(1)}}},
      {"<color=red>to the end", {{"to the end", true, red}}},
      // Not markup: kept as typed.
      {"1 < 2 and <foo>", {{"1 < 2 and <foo>", false, glm::vec4(1)}}},
      {"stray </color> tag", {{"stray </color> tag", false, glm::vec4(1)}}},
      {"<color=notacolor>x</color>", {{"<color=notacolor>x</color>", false, glm::vec4(1)}}},
      {"<color=red>a</b>", {{"a</b>", true, red}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    const std::vector<TextRun> runs = parseRichText(c.markup);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(encodeUtf8(runs[i].text), c.runs[i].text);
      EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor);
      if (c.runs[i].hasColor) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-6f);
      }
      EXPECT_EQ(runs[i].bold, c.runs[i].bold);
    }
  }
  // With false as the second argument markup is off, so the tags come back as plain text in the
  // first run.
  EXPECT_EQ(encodeUtf8(parseRichText("<color=red>x</color>", false)[0].text),
            "<color=red>x</color>");
}

TEST(RichText, EveryKindOfLineBreakIsOneBreak) {
  EXPECT_EQ(encodeUtf8(parseRichText("Truck\r\nRefilled!")[0].text), "Truck\nRefilled!");
  // A lone carriage return becomes a newline, while two newlines in a row stay two, keeping the
  // blank line.
  EXPECT_EQ(encodeUtf8(parseRichText("a\n\nb\rc")[0].text), "a\n\nb\nc");
  EXPECT_EQ(encodeUtf8(parseRichText("\r\n\r\n")[0].text), "\n\n");
}

TEST(RichText, Utf8RoundTripsAndBadBytesBecomeReplacementCharacters) {
  const std::string money = "1.250 \xE2\x82\xAC \xC5\x9F\xC4\x9F";  // "1.250 € şğ"
  // Counts code points, not bytes: five for 1.250, two spaces, the euro sign and two letters make
  // 10, from 14 bytes.
  EXPECT_EQ(decodeUtf8(money).size(), 10u);
  EXPECT_EQ(encodeUtf8(decodeUtf8(money)), money);
  // The euro sign's three-byte sequence is cut after two bytes, and each leftover byte gives its
  // own replacement character.
  EXPECT_EQ(decodeUtf8("a\xE2\x82"), U"a\uFFFD\uFFFD");
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(decodeUtf8("\xFF"
                       "b"),
            U"\uFFFDb");
}

TEST(TextAtlas, HoldsTheEuroSignAndLatinCharacters) {
  const UiAtlas& atlas = UiAtlas::instance();
  ASSERT_TRUE(atlas.hasFont());
  for (char32_t c : {U'€', U'A', U'ü', U'ß', U'é', U'Ł', U'ş', U'ğ', U'ı', U'Ž', U'–'}) {
    for (bool bold : {false, true}) {
      const Glyph* glyph = atlas.glyph(c, bold);
      ASSERT_NE(glyph, nullptr) << std::uint32_t(c);
      EXPECT_GT(glyph->advance, 0.0f);
      // The glyph's box in the atlas has ink in it.
      int ink = 0;
      // The uv box holds fractions of the atlas, so multiplying by its width and height gives
      // texel bounds: x and y the start, z and w the exclusive end.
      for (int y = int(glyph->uv.y * atlas.height()); y < int(glyph->uv.w * atlas.height()); ++y) {
        for (int x = int(glyph->uv.x * atlas.width()); x < int(glyph->uv.z * atlas.width()); ++x)
          ink += atlas.alpha()[std::size_t(y) * atlas.width() + x] > 128;
      }
      EXPECT_GT(ink, 20) << std::uint32_t(c);
    }
  }
  EXPECT_EQ(atlas.glyph(U'\u4E00', false), nullptr);  // not baked
}

TEST(TextLayout, LinesBreakWrapAndAlign) {
  const UiRect box{{0, 0}, {400, 200}};
  TextSettings settings;
  settings.fontSize = 30;
  settings.wrap = false;
  // With wrapping off, the second line can only come from the line break, and the CR LF pair must
  // count once, or there would be three lines.
  const TextLayout two = layoutText("Truck\r\nRefilled!", true, settings, box);
  EXPECT_EQ(two.lineCount, 2);
  settings.wrap = true;
  const TextLayout wrapped =
      layoutText("You need to be Level 12 to get this job", true, settings, {{0, 0}, {200, 400}});
  EXPECT_GT(wrapped.lineCount, 2);
  EXPECT_LE(wrapped.size.x, 200.0f);

  // Centred text sits with equal margins on both sides and top and bottom.
  settings.alignment = TextAnchor::MiddleCenter;
  const TextLayout centred = layoutText("Pay", true, settings, box);
  // The range starts inverted so that the first glyph sets both ends.
  float lo = 1e9f, hi = -1e9f;
  for (const auto& glyph : centred.glyphs)
    lo = std::min(lo, glyph.min.x), hi = std::max(hi, glyph.max.x);
  EXPECT_NEAR(lo - box.min.x, box.max().x - hi, 4.0f);
  settings.alignment = TextAnchor::LowerRight;
  const TextLayout corner = layoutText("Pay", true, settings, box);
  for (const auto& glyph : corner.glyphs) EXPECT_LE(glyph.max.x, 400.5f);
  // Together with the limit above, the last glyph must end between 380 and 400.5, which short text
  // starting at the left edge would not reach.
  EXPECT_GT(corner.glyphs.back().max.x, 380.0f);
}

TEST(TextLayout, MarkupColoursGlyphsAndTagsDrawNothing) {
  TextSettings settings;
  settings.fontSize = 20;
  settings.color = {1, 1, 1, 1};
  const TextLayout layout =
      layoutText("for <color=#008000ff>free</color>", true, settings, {{0, 0}, {500, 50}});
  // Three plus four quads, so index 3 below is the f of the coloured word. Glyph 0 lies outside
  // the tag and keeps the colour from the settings.
  ASSERT_EQ(layout.glyphs.size(), 7u);  // "for" and "free": the space has no quad
  EXPECT_EQ(layout.glyphs[0].color, glm::vec4(1));
  EXPECT_EQ(layout.glyphs[3].codePoint, U'f');
  EXPECT_NEAR(layout.glyphs[3].color.g, 128 / 255.0f, 1e-6f);
}

TEST(TextLayout, BestFitShrinksUntilTheTextFits) {
  Text text;
  text.text = "Do you want to refill your truck?";
  text.resizeTextForBestFit = true;
  text.resizeTextMinSize = 10;
  text.resizeTextMaxSize = 80;
  const UiRect box{{0, 0}, {300, 60}};
  const TextLayout& fitted = text.layoutFor(box);
  // Staying under the maximum matters for the last check: at the cap, one size more might still
  // fit.
  EXPECT_LT(fitted.fontSize, 80.0f);
  EXPECT_GE(fitted.fontSize, 10.0f);
  EXPECT_LE(fitted.size.y, 60.01f);
  // One size more would not fit.
  TextSettings bigger;
  bigger.fontSize = fitted.fontSize + 1;
  // Truncation is off so that text too large for the box shows up in the measured size instead of
  // being cut.
  bigger.truncate = false;
  const TextLayout over = layoutText(text.text, true, bigger, box);
  EXPECT_TRUE(over.size.y > 60.0f || over.size.x > 300.0f);
}

}  // namespace
}  // namespace lh
