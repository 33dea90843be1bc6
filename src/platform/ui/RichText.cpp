/*
 * Converts marked-up UTF-8 into styled runs of code points. parseRichText decodes the text and
 * unifies its line breaks, then scans for tags; readTag judges each candidate against the current
 * style, and append emits the text between accepted tags. Styles nest through a stack that
 * remembers what held before each opening tag. Text is copied only when a tag is accepted or the
 * end is reached, which is how rejected tags survive as ordinary characters.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace lh {

namespace {

struct NamedColor {
  const char* name;
  unsigned rgba;
};
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},     {"blue", 0x0000ffff},
    {"brown", 0xa52a2aff},   {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff},
    {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},     {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},    {"navy", 0x000080ff},
    {"olive", 0x808000ff},   {"orange", 0xffa500ff},    {"purple", 0x800080ff},
    {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},
    {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

// Red sits in the highest byte and alpha in the lowest: 0xffa500ff splits into 255, 165, 0, 255
// and becomes about (1, 0.65, 0, 1).
glm::vec4 fromRgba(unsigned rgba) {
  return glm::vec4((rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff) /
         255.0f;
}

struct Style {
  bool hasColor = false;
  glm::vec4 color{1.0f};
  bool bold = false;
  float size = 0.0f;
};

enum class TagKind { Color, Bold, Italic, Size };

// For a closing tag only the kind counts; the style to return to comes from the parser's stack,
// not from opened.
struct Tag {
  TagKind kind;
  bool closing = false;
  Style opened;  // the style after an opening tag
};

// Reads a tag at text[0] == '<' into its kind and effect; nullopt when it is not one we know.
std::optional<Tag> readTag(std::string_view tag, const Style& current) {
  Tag result{TagKind::Bold};
  result.opened = current;
  // Dropping the first and last character relies on the caller passing the whole tag, both angle
  // brackets included.
  std::string_view body = tag.substr(1, tag.size() - 2);
  if (!body.empty() && body[0] == '/') {
    result.closing = true;
    body.remove_prefix(1);
    if (body == "color")
      result.kind = TagKind::Color;
    else if (body == "b")
      result.kind = TagKind::Bold;
    else if (body == "i")
      result.kind = TagKind::Italic;
    else if (body == "size")
      result.kind = TagKind::Size;
    else
      return std::nullopt;
    return result;
  }
  if (body == "b") {
    result.opened.bold = true;
    return result;
  }
  // Italic leaves the style as it was, but still has to be reported so that its closing tag is
  // matched and removed from the text.
  if (body == "i") {
    result.kind = TagKind::Italic;
    return result;
  }
  const auto equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  const std::string_view name = body.substr(0, equals);
  std::string_view value = body.substr(equals + 1);
  // Quoted and bare values read alike. The length test keeps a lone quote from counting as both
  // ends of a pair.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (name == "color") {
    result.kind = TagKind::Color;
    if (!parseColor(value, result.opened.color)) return std::nullopt;
    result.opened.hasColor = true;
    return result;
  }
  if (name == "size") {
    result.kind = TagKind::Size;
    char* end = nullptr;
    const std::string number(value);
    const float size = std::strtof(number.c_str(), &end);
    // The whole value must be a number, so "12px" is refused; the negated comparison also refuses
    // NaN along with zero and negative sizes.
    if (number.empty() || *end != '\0' || !(size > 0.0f)) return std::nullopt;
    result.opened.size = size;
    return result;
  }
  return std::nullopt;
}

// Joins text to the previous run when the style is the same, so "a<i>b</i>c" gives the single run
// "abc". Empty text adds no run, which keeps adjacent tags from leaving blank ones.
void append(std::vector<TextRun>& runs, const Style& style, std::u32string_view text) {
  if (text.empty()) return;
  if (!runs.empty()) {
    TextRun& last = runs.back();
    if (last.hasColor == style.hasColor && last.color == style.color && last.bold == style.bold &&
        last.size == style.size) {
      last.text += text;
      return;
    }
  }
  runs.push_back({std::u32string(text), style.hasColor, style.color, style.bold, style.size});
}

// One break for "\r\n", "\n" or a lone "\r".
std::u32string normaliseBreaks(std::string_view text) {
  std::u32string decoded = decodeUtf8(text), out;
  out.reserve(decoded.size());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i] == U'\r') {
      out += U'\n';
      // Skips the line feed of a "\r\n" pair, which would otherwise count as a second break.
      if (i + 1 < decoded.size() && decoded[i + 1] == U'\n') ++i;
    } else {
      out += decoded[i];
    }
  }
  return out;
}

}  // namespace

// Leaves color untouched on failure. Names are matched exactly, so "Red" is not found.
bool parseColor(std::string_view value, glm::vec4& color) {
  if (value.empty()) return false;
  if (value[0] != '#') {
    for (const NamedColor& named : kNamedColors) {
      if (value == named.name) {
        color = fromRgba(named.rgba);
        return true;
      }
    }
    return false;
  }
  std::string_view digits = value.substr(1);
  for (char c : digits) {
    // Checking each digit first means strtoul below consumes the whole string; the cast is needed
    // because isxdigit is undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  std::string expanded;
  if (digits.size() == 3 || digits.size() == 4) {
    // Short forms double each digit: "#f80" becomes "ff8800", then gains "ff" below for full
    // opacity.
    for (char c : digits) expanded += std::string(2, c);
  } else if (digits.size() == 6 || digits.size() == 8) {
    expanded = digits;
  } else {
    return false;
  }
  if (expanded.size() == 6) expanded += "ff";
  color = fromRgba(static_cast<unsigned>(std::strtoul(expanded.c_str(), nullptr, 16)));
  return true;
}

std::vector<TextRun> parseRichText(std::string_view text, bool richText) {
  std::vector<TextRun> runs;
  const std::u32string plain = normaliseBreaks(text);
  if (!richText) {
    append(runs, Style{}, plain);
    return runs;
  }
  // Tags must close in reverse order: in "<b><i>x</b>" the top entry is italic, so "</b>" stays as
  // text.
  std::vector<std::pair<TagKind, Style>> stack;  // open tags and the style before each
  Style style;
  // Start of the text not yet emitted; it moves only when a tag is accepted.
  std::size_t copied = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] != U'<') continue;
    const std::size_t close = plain.find(U'>', i);
    // Without a later ">" no further tag can exist, so the remainder goes out through the final
    // append.
    if (close == std::u32string::npos) break;
    const std::string tagText = encodeUtf8(std::u32string_view(plain).substr(i, close - i + 1));
    std::optional<Tag> tag = readTag(tagText, style);
    // Scanning resumes at the next character, not after the ">", so in "<<b>" the first "<" stays
    // as text and "<b>" still counts.
    if (!tag) continue;
    if (tag->closing) {
      // A closing tag only counts when it closes the innermost open tag of its kind.
      if (stack.empty() || stack.back().first != tag->kind) continue;
      append(runs, style, std::u32string_view(plain).substr(copied, i - copied));
      // The saved style returns whole, so closing an inner colour brings back the outer colour
      // rather than the default.
      style = stack.back().second;
      stack.pop_back();
    } else {
      append(runs, style, std::u32string_view(plain).substr(copied, i - copied));
      stack.emplace_back(tag->kind, style);
      style = tag->opened;
    }
    copied = close + 1;
    i = close;
  }
  // An unclosed tag holds to the end: "hi <b>there" gives "hi " and a bold "there".
  append(runs, style, std::u32string_view(plain).substr(copied));
  return runs;
}

// The lead byte tells how many continuation bytes follow, and each adds six bits: 0xC3 0xA9 gives
// 3, then (3 << 6) | 0x29 = 0xE9.
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t code = lead;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07;
    } else if (lead >= 0x80) {
      // A continuation byte with no lead, or a byte from 0xF8 up, cannot start a character.
      extra = -1;
    }
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += U'\uFFFD';
      // Only one byte is given up, so a good character after a broken lead is kept: 0xC3 followed
      // by "A" yields U+FFFD and then "A".
      ++i;
      continue;
    }
    out += code;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Picks the length by magnitude, then spreads the bits over the bytes: U+20AC lies below 0x10000
// and becomes E2 82 AC.
std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace lh
