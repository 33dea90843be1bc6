/*
 * Checks three process-wide services: conversion between dates and ticks, number separators by
 * language, and log filtering. Their settings are global, so a test that changes one sets it again
 * before it ends, for the sake of the tests that follow.
 */
#include "platform/core/Clock.h"
#include "platform/core/Locale.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lh {
namespace {

TEST(Clock, TicksCountHundredNanosecondsSinceYearOne) {
  EXPECT_EQ(clock::toTicks({1, 1, 1}), 0);
  // 2000-01-01 is 730119 days after 0001-01-01.
  EXPECT_EQ(clock::toTicks({2000, 1, 1}), 730119 * clock::ticksPerDay);
  // A leap day whose fields all differ, so a field that is lost or swapped on the round trip shows
  // up.
  const clock::DateTime leap{2024, 2, 29, 13, 45, 30, 250};
  const clock::DateTime back = clock::fromTicks(clock::toTicks(leap));
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.hour, 13);
  EXPECT_EQ(back.minute, 45);
  EXPECT_EQ(back.second, 30);
  EXPECT_EQ(back.millisecond, 250);
}

TEST(Clock, FixedTimeOverridesTheDeviceClock) {
  clock::setFixedTime({2026, 12, 24, 18, 0, 0});
  EXPECT_EQ(clock::now().day, 24);
  EXPECT_EQ(clock::now().hour, 18);
  clock::clearFixedTime();
}

TEST(Locale, SeparatorsComeFromOurOwnTable) {
  struct Case {
    const char* language;
    const char* group;
    const char* decimal;
  };
  // The French group separator takes three bytes in UTF-8, so a separator cannot be a single char.
  // The unknown language "xx" gets the same separators as English.
  for (const Case& c : {Case{"en", ",", "."}, Case{"de", ".", ","}, Case{"fr", "\u202F", ","},
                        Case{"xx", ",", "."}}) {
    const locale::NumberFormat& format = locale::numberFormatFor(c.language);
    EXPECT_EQ(format.groupSeparator, c.group) << c.language;
    EXPECT_EQ(format.decimalSeparator, c.decimal) << c.language;
  }
  locale::setLanguage("de");
  EXPECT_EQ(locale::numberFormat().decimalSeparator, ",");
  locale::setLanguage("en");
}

TEST(Log, LinesBelowTheLevelAreDroppedAndSinksSeeTheRest) {
  std::vector<std::string> seen;
  // Captures nothing, so the vector has to come in through context. Removal below passes the same
  // function and context as registration.
  auto sink = [](log::Level, std::string_view line, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(line);
  };
  log::addSink(sink, &seen);
  log::setMinimumLevel(log::Level::Warning);
  log::info("quiet");
  log::warning("loud");
  log::removeSink(sink, &seen);
  log::setMinimumLevel(log::Level::Info);
  ASSERT_EQ(seen.size(), 1u);
  // Searches within the line, since a sink may receive more than the bare message.
  EXPECT_NE(seen[0].find("loud"), std::string::npos);
}

}  // namespace
}  // namespace lh
