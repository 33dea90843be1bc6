/*
 * Checks how KoraTools writes money and whole numbers under several languages, and how much
 * experience a level needs. The formatting reads the language from the shared locale at the time
 * of the call, so the tests switch that language and call again with the same value. One test lets
 * the locale pick its language from the environment instead.
 */
#include "state/KoraTools.h"

#include "platform/core/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lh::state {

namespace {

// The language is shared by the whole process; setting English again keeps one test's choice from
// reaching the next.
class KoraToolsTest : public ::testing::Test {
 protected:
  void TearDown() override { lh::locale::setLanguage("en"); }
};

struct MoneyCase {
  float val;
  bool showDecimal;
  const char* english;
  const char* german;
};

TEST_F(KoraToolsTest, MoneyStrUnderEnglishAndGermanSeparators) {
  // Zero is tested before rounding: 0 and -0 give the fixed text, while 0.3 rounds to 0 and leaves
  // no digits. Rounding comes before grouping, so 999.5 becomes 1000 and gains a separator. The
  // halves 0.5, 2.5 and 0.125 are exact as floats, so they are true ties.
  const MoneyCase cases[] = {
      {0, false, "\u20AC 0,00", "\u20AC 0,00"},  // the fixed zero text ignores the locale
      {0, true, "\u20AC 0,00", "\u20AC 0,00"},
      {-0.0f, false, "\u20AC 0,00", "\u20AC 0,00"},
      {0.3f, false, "\u20AC ", "\u20AC "},  // rounds to 0: no digits at all
      {0.3f, true, "\u20AC 0.30", "\u20AC 0,30"},
      {0.5f, false, "\u20AC 1", "\u20AC 1"},
      {2.5f, false, "\u20AC 3", "\u20AC 3"},  // halves away from zero, not to even
      {2.5f, true, "\u20AC 2.50", "\u20AC 2,50"},
      {0.125f, true, "\u20AC 0.13", "\u20AC 0,13"},
      {500, false, "\u20AC 500", "\u20AC 500"},
      {999.5f, false, "\u20AC 1,000", "\u20AC 1.000"},
      {10000, false, "\u20AC 10,000", "\u20AC 10.000"},
      {10000, true, "\u20AC 10,000.00", "\u20AC 10.000,00"},
      {1234567.25f, true, "\u20AC 1,234,567.25", "\u20AC 1.234.567,25"},
      {-2.5f, false, "\u20AC -3", "\u20AC -3"},
      {-1234.5f, false, "\u20AC -1,235", "\u20AC -1.235"},
      {-1234.5f, true, "\u20AC -1,234.50", "\u20AC -1.234,50"},
      {-0.3f, false, "\u20AC ", "\u20AC "},  // no lone minus sign
  };
  for (const MoneyCase& c : cases) {
    lh::locale::setLanguage("en");
    EXPECT_EQ(KoraTools::MoneyStr(c.val, c.showDecimal), c.english)
        << c.val << (c.showDecimal ? " with decimals" : "");
    lh::locale::setLanguage("de");
    EXPECT_EQ(KoraTools::MoneyStr(c.val, c.showDecimal), c.german)
        << c.val << (c.showDecimal ? " with decimals" : "");
  }
}

TEST_F(KoraToolsTest, MoneyStrWithoutTheFlagIsTheWholeNumberFormat) {
  EXPECT_EQ(KoraTools::MoneyStr(500), KoraTools::MoneyStr(500, false));
  EXPECT_EQ(KoraTools::MoneyStr(2.5f), "\u20AC 3");
}

TEST_F(KoraToolsTest, FrenchGroupsWithANarrowNoBreakSpace) {
  lh::locale::setLanguage("fr");
  // The group mark is U+202F; a plain space or U+00A0 would not match.
  EXPECT_EQ(KoraTools::MoneyStr(10000), "\u20AC 10\u202F000");
  EXPECT_EQ(KoraTools::MoneyStr(2.5f, true), "\u20AC 2,50");
  // 1234567 is below 2^24, so the float holds it exactly.
  EXPECT_EQ(KoraTools::NumberStr(1234567), "1\u202F234\u202F567");
}

TEST_F(KoraToolsTest, NumberStrIsGroupedWholeNumbers) {
  struct Case {
    float val;
    const char* english;
    const char* german;
  };
  // The rules of the money text without the currency sign, so 0.3 gives an entirely empty string.
  const Case cases[] = {
      {0, "0,00", "0,00"},
      {0.3f, "", ""},
      {2.5f, "3", "3"},
      {1500, "1,500", "1.500"},
      {10000, "10,000", "10.000"},
      {-15000.4f, "-15,000", "-15.000"},
  };
  for (const Case& c : cases) {
    lh::locale::setLanguage("en");
    EXPECT_EQ(KoraTools::NumberStr(c.val), c.english) << c.val;
    lh::locale::setLanguage("de");
    EXPECT_EQ(KoraTools::NumberStr(c.val), c.german) << c.val;
  }
}

// The device's language, as the system reports its preferred locales (on Linux from LANGUAGE and
// LANG), chooses the separators; a language without a row of its own falls through to the next.
TEST_F(KoraToolsTest, MoneyFollowsTheDevicesPreferredLocale) {
  struct Case {
    const char* preferred;
    const char* language;
    const char* money;
  };
  // The colon separates preferences in order: "xx_XX:it_IT" passes over the unknown first entry to
  // Italian, while "xx_XX" alone ends at English.
  for (const Case& c :
       {Case{"de_DE.UTF-8", "de", "\u20AC 12.345,50"},
        Case{"fr_FR.UTF-8", "fr", "\u20AC 12\u202F345,50"},
        Case{"xx_XX:it_IT", "it", "\u20AC 12.345,50"}, Case{"xx_XX", "en", "\u20AC 12,345.50"}}) {
    SCOPED_TRACE(c.preferred);
    ::setenv("LANGUAGE", c.preferred, 1);
    ::setenv("LANG", c.preferred, 1);
    // The variables must be set before this call, which replaces the language left by the previous
    // case.
    lh::locale::detectFromSystem();
    EXPECT_EQ(lh::locale::language(), c.language);
    EXPECT_EQ(KoraTools::MoneyStr(12345.5f, true), c.money);
  }
  ::unsetenv("LANGUAGE");
  ::unsetenv("LANG");
}

TEST_F(KoraToolsTest, XpToLevelUpIsTwoHundredPerLevelPlusEightHundred) {
  // The first pair names its type so that the list's element type can be deduced; the others
  // convert to it.
  for (auto [level, needed] : {std::pair{0, 800}, {1, 1000}, {2, 1200}, {5, 1800}, {10, 2800}}) {
    EXPECT_EQ(KoraTools::XpToLevelUp(level), needed) << level;
  }
  // A tampered level must not overflow into a negative requirement.
  EXPECT_EQ(KoraTools::XpToLevelUp(2147483647), 2147483647);
}

}  // namespace

}  // namespace lh::state
