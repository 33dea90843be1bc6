#pragma once
// Markup of UI texts: <color=name> or <color=#rrggbb[aa]> ... </color>, <b> ... </b>,
// <i> ... </i> (drawn upright) and <size=n> ... </size>. A tag that is not one of these, or is
// malformed, or closes nothing, stays in the text as typed, so a stray "<" never eats words.
// Line breaks: "\r\n", "\n" and a lone "\r" each make one break.
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct TextRun {
  std::u32string text;  // a line break is U+000A
  bool hasColor = false;
  glm::vec4 color{1.0f};
  bool bold = false;
  float size = 0.0f;  // 0: the text's own size
};

// Splits marked-up UTF-8 text into runs of equal style; plain when richText is false.
std::vector<TextRun> parseRichText(std::string_view text, bool richText = true);

// A colour by the names texts use ("green" is #008000, "lime" #00ff00) or by #rgb, #rgba,
// #rrggbb or #rrggbbaa; false when it is neither.
bool parseColor(std::string_view value, glm::vec4& color);

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace lh
