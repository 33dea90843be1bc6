#pragma once
// How money and plain numbers are shown, and the level curve. Separators come from the locale
// service; only the two fixed zero texts ignore it.
#include <string>

namespace lh::state {

class KoraTools {
 public:
  KoraTools() = delete;

  // "€ " and the amount: with two decimals and group separators when showDecimal is true,
  // else grouped whole euros rounded half away from zero (an amount that rounds to 0 shows no
  // digits). Exactly 0 is always "€ 0,00".
  static std::string MoneyStr(float val, bool showDecimal = false);

  // Grouped whole number rounded half away from zero; exactly 0 is "0,00".
  static std::string NumberStr(float val);

  // Experience needed to complete level lvl: lvl * 200 + 800.
  static int XpToLevelUp(int lvl);
};

}  // namespace lh::state
