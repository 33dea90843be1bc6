/*
 * Checks the text in which navigation progress is saved: name, True or False, and length, parted
 * by colons, with a bar after each record. Writing uses the decimal mark of the current language,
 * while reading accepts a point or a comma under English and German alike. Damaged text still
 * gives records, with false and zero in place of the fields that cannot be read.
 */
#include "state/NavPercentageText.h"

#include "platform/core/Locale.h"

#include <gtest/gtest.h>

namespace lh::state {

namespace {

using Records = std::vector<NavProgressRecord>;

class NavPercentageTextTest : public ::testing::Test {
 protected:
  void TearDown() override { lh::locale::setLanguage("en"); }
};

TEST_F(NavPercentageTextTest, RecordsRoundTripInTheLocalesNumberFormat) {
  // 1234.5 shows that lengths are written without a group mark: German gives 1234,5 and not
  // 1.234,5.
  const Records records = {{"BerlinExit(Clone)", true, 1234.5f},
                           {"Road 7(Clone)", false, 0.1f},
                           {"MilanEnter(Clone)", false, 500}};
  lh::locale::setLanguage("en");
  const std::string english = NavPercentageText::write(records);
  EXPECT_EQ(english,
            "BerlinExit(Clone):True:1234.5|Road 7(Clone):False:0.1|"
            "MilanEnter(Clone):False:500|");
  EXPECT_EQ(NavPercentageText::read(english), records);

  lh::locale::setLanguage("de");
  const std::string german = NavPercentageText::write(records);
  EXPECT_EQ(german,
            "BerlinExit(Clone):True:1234,5|Road 7(Clone):False:0,1|"
            "MilanEnter(Clone):False:500|");
  EXPECT_EQ(NavPercentageText::read(german), records);
}

TEST_F(NavPercentageTextTest, EveryFloatLengthReadsBackExactly) {
  for (const char* language : {"en", "de", "fr"}) {
    lh::locale::setLanguage(language);
    // The records are compared for exact equality, so the text needs enough digits to name the
    // same float again, also for 0.3, which binary cannot hold exactly.
    for (float length : {0.0f, 1e-6f, 0.3f, 123.456f, 98765.43f, 3.4e12f}) {
      const Records records = {{"s", true, length}};
      EXPECT_EQ(NavPercentageText::read(NavPercentageText::write(records)), records)
          << language << " " << length;
    }
  }
}

TEST_F(NavPercentageTextTest, EmptyTextMeansNoRecordsAndNoRecordsWriteEmpty) {
  EXPECT_TRUE(NavPercentageText::read("").empty());
  EXPECT_EQ(NavPercentageText::write({}), "");
}

TEST_F(NavPercentageTextTest, ATextWithoutItsTrailingBarLosesItsLastCharacter) {
  // The last character is dropped whatever it is: 345 becomes 34, and in the second text "True"
  // becomes "Tru", which is no boolean word and reads as false.
  EXPECT_EQ(NavPercentageText::read("a:True:12|b:False:345"),
            (Records{{"a", true, 12}, {"b", false, 34}}));
  EXPECT_EQ(NavPercentageText::read("a:True:12|b:True"),
            (Records{{"a", true, 12}, {"b", false, 0}}));
}

TEST_F(NavPercentageTextTest, UnreadableFieldsReadAsFalseAndZero) {
  struct Case {
    const char* text;
    Records expected;
  };
  // A number counts only as a whole, so "12km" gives 0 and not 12. Fields after the third are
  // ignored, and a lone bar leaves no record.
  const Case cases[] = {
      {"a:yes:abc|", {{"a", false, 0}}},
      {"a:true:7|", {{"a", true, 7}}},  // a boolean word in any case
      {"a: TRUE :7|", {{"a", true, 7}}},
      {"a:Truee:7|", {{"a", false, 7}}},
      {"a|", {{"a", false, 0}}},  // fields missing altogether
      {"a:True|", {{"a", true, 0}}},
      {"a:True:1.2.3|", {{"a", true, 0}}},
      {"a:True:12km|", {{"a", true, 0}}},
      {"a:True:-5|", {{"a", true, -5}}},
      {"a:True:5:extra|", {{"a", true, 5}}},
      {"||a:False:2|", {{"a", false, 2}}},  // empty parts are skipped
      {"|", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(NavPercentageText::read(c.text), c.expected) << c.text;
}

TEST_F(NavPercentageTextTest, ProgressSavedUnderAnotherLanguageStillReads) {
  lh::locale::setLanguage("de");
  // A point must not be taken for the German group mark, which would turn 12.5 into 125.
  EXPECT_EQ(NavPercentageText::read("a:True:12.5|"), (Records{{"a", true, 12.5f}}));
  lh::locale::setLanguage("en");
  EXPECT_EQ(NavPercentageText::read("a:True:12,5|"), (Records{{"a", true, 12.5f}}));
}

}  // namespace

}  // namespace lh::state
