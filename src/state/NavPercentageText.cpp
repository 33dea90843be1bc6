/*
 * Turns a list of route progress records into one text and back again. Writing joins name, flag
 * and length with ':' and closes each record with '|'; reading drops the final character, splits
 * at the same two separators and parses each field on its own. Both directions ask the locale
 * service for the decimal separator at the moment of the call. Names go in unescaped, so they must
 * hold neither ':' nor '|'.
 */
#include "state/NavPercentageText.h"

#include "platform/core/Locale.h"

#include <charconv>

namespace lh::state {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The words "True" and "False" in any case, as a boolean word is read; anything else is false.
bool parseFlag(std::string_view text) {
  text = trimmed(text);
  if (text.size() != 4) return false;
  const char expected[] = "true";
  for (std::size_t i = 0; i < 4; ++i) {
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "TRUE" and "True" both
    // match.
    if ((text[i] | 0x20) != expected[i]) return false;
  }
  return true;
}

// Gives one part more than there are separators: "a||b" yields "a", "" and "b", and an empty text
// one empty part. The parts are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}

// Drops the final character, a whole UTF-8 sequence when it is one.
std::string_view withoutLastCharacter(std::string_view text) {
  if (text.empty()) return text;
  std::size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string NavPercentageText::formatLength(float length) {
  // Fixed notation can be long for a float: the largest takes 39 digits, and the smallest above
  // zero 47 characters.
  char digits[64];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, length, std::chars_format::fixed);
  std::string text(digits, result.ptr);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    text.replace(point, 1, lh::locale::numberFormat().decimalSeparator);
  }
  return text;
}

float NavPercentageText::parseLength(std::string_view text) {
  std::string plain(trimmed(text));
  const std::string& separator = lh::locale::numberFormat().decimalSeparator;
  if (const std::size_t at = plain.find(separator); !separator.empty() && at != std::string::npos) {
    // from_chars reads only '.', whatever the locale, so with ',' as separator "12,5" becomes
    // "12.5" here.
    plain.replace(at, separator.size(), ".");
  } else if (const std::size_t comma = plain.find(','); comma != std::string::npos) {
    plain[comma] = '.';
  }
  if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
  float value = 0;
  const char* end = plain.data() + plain.size();
  const auto result = std::from_chars(plain.data(), end, value, std::chars_format::general);
  // The number must reach the end of the text: "12.5 km" stops at the blank and gives 0.
  return result.ec == std::errc() && result.ptr == end ? value : 0;
}

std::string NavPercentageText::write(const std::vector<NavProgressRecord>& records) {
  std::string text;
  for (const NavProgressRecord& record : records) {
    text += record.Name;
    text += record.Completed ? ":True:" : ":False:";
    text += formatLength(record.Lenght);
    text += '|';
  }
  return text;
}

std::vector<NavProgressRecord> NavPercentageText::read(const std::string& text) {
  std::vector<NavProgressRecord> records;
  if (text.empty()) return records;
  for (std::string_view part : split(withoutLastCharacter(text), '|')) {
    if (part.empty()) continue;
    const std::vector<std::string_view> fields = split(part, ':');
    NavProgressRecord record;
    // split never returns an empty list, so the first field exists even in a part without ':'.
    record.Name = std::string(fields[0]);
    if (fields.size() > 1) record.Completed = parseFlag(fields[1]);
    if (fields.size() > 2) record.Lenght = parseLength(fields[2]);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace lh::state
