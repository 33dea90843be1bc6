#pragma once
// The floating-point std::from_chars and std::to_chars for the browser build: the C++ library of
// Debian's emscripten (3.1.6) declares them but has none. Read and written as the standard says
// ("C" locale, no leading blank or '+', no hexadecimal prefix): the browser's C library has only
// the "C" locale, so strtod and snprintf agree with it.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace std {

// Every format reads as general: the game reads decimal numbers only.
template <typename Float>
from_chars_result longhaulFromChars(const char* first, const char* last, Float& value) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits == '+' || std::isspace((unsigned char)*digits))
    return {first, errc::invalid_argument};
  // strtod would read "0x1p3" as hexadecimal; from_chars reads the "0" only.
  const bool hexPrefix =
      last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  const string text(first, hexPrefix ? digits + 1 : last);
  char* end = nullptr;
  errno = 0;
  const long double parsed = strtold(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE ||
      (std::isfinite(parsed) && std::fabs(parsed) > std::numeric_limits<Float>::max()))
    return {ptr, errc::result_out_of_range};
  value = Float(parsed);
  return {ptr, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return longhaulFromChars(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return longhaulFromChars(first, last, value);
}

// The fewest digits that read back as the same value, in printf's notation for the format.
template <typename Float>
to_chars_result longhaulToChars(char* first, char* last, Float value, chars_format format) {
  const char* const notation = format == chars_format::fixed        ? "%.*f"
                               : format == chars_format::scientific ? "%.*e"
                                                                    : "%.*g";
  char text[512];
  constexpr int mostDigits = 60;
  for (int precision = 0; precision <= mostDigits; ++precision) {
    const int length = snprintf(text, sizeof text, notation, precision, double(value));
    if (length < 0 || length >= int(sizeof text)) break;
    if (Float(strtod(text, nullptr)) != value && precision < mostDigits) continue;
    if (length > last - first) break;
    for (int i = 0; i < length; ++i) first[i] = text[i];
    return {first + length, errc()};
  }
  return {last, errc::value_too_large};
}

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return longhaulToChars(first, last, value, format);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return longhaulToChars(first, last, value, format);
}

}  // namespace std
