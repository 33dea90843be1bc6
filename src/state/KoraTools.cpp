#include "state/KoraTools.h"

#include "platform/core/Locale.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace lh::state {

namespace {

// Inserts the group separator every groupSize digits from the right.
std::string grouped(const std::string& digits, const lh::locale::NumberFormat& format) {
  if (format.groupSize <= 0) return digits;
  std::string result;
  const std::size_t count = digits.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % std::size_t(format.groupSize) == 0) {
      result += format.groupSeparator;
    }
    result += digits[i];
  }
  return result;
}

// The digits of a whole, non-negative double (exact: no digit is invented or lost).
std::string wholeDigits(double whole) {
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", whole);
  return text;
}

// `val` with `decimals` decimals (0 or 2), grouped, rounded half away from zero. A value that
// rounds to zero gets no minus sign; with no decimals it gets no digits at all.
std::string formatted(float val, int decimals) {
  if (std::isnan(val)) return "NaN";
  if (std::isinf(val)) return val < 0 ? "-\u221E" : "\u221E";
  const lh::locale::NumberFormat& format = lh::locale::numberFormat();
  // A float times 100 is exact in a double, so the halves std::round sees are true halves.
  const double scale = decimals == 2 ? 100.0 : 1.0;
  const double rounded = std::round(std::fabs(double(val)) * scale);
  if (rounded == 0) return decimals == 0 ? "" : "0" + format.decimalSeparator + "00";

  std::string digits = wholeDigits(rounded);
  std::string fraction;
  if (decimals == 2) {
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    fraction = format.decimalSeparator + digits.substr(digits.size() - 2);
    digits.erase(digits.size() - 2);
  }
  std::string text(val < 0 ? "-" : "");
  text += grouped(digits, format);
  text += fraction;
  return text;
}

}  // namespace

std::string KoraTools::MoneyStr(float val, bool showDecimal) {
  if (val == 0) return "\u20AC 0,00";
  return "\u20AC " + formatted(val, showDecimal ? 2 : 0);
}

std::string KoraTools::NumberStr(float val) {
  if (val == 0) return "0,00";
  return formatted(val, 0);
}

int KoraTools::XpToLevelUp(int lvl) {
  // Computed wide and clamped: a level read from a tampered save must not overflow.
  const long long points = static_cast<long long>(lvl) * 200 + 800;
  if (points > INT_MAX) return INT_MAX;
  if (points < INT_MIN) return INT_MIN;
  return int(points);
}

}  // namespace lh::state
