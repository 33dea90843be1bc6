/*
 * Writes saved values by name as text and reads them back, against a store held in memory. The
 * first test covers accepted texts of several kinds, the second shows that a refused text leaves
 * the earlier value standing.
 */
#include "app/SavedValues.h"

#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

namespace lh::app {
namespace {

class SavedValues : public ::testing::Test {
 protected:
  // Opened anew for each test, so nothing saved by one reaches the next.
  void SetUp() override { PreferenceStore::openCurrent(":memory:"); }
};

TEST_F(SavedValues, WhatIsSetReadsBackAsPrintShowsIt) {
  struct Case {
    const char* name;
    const char* written;
    const char* printed;
  };
  // The last number does not fit in 32 bits and must still come back digit for digit.
  for (const Case& c :
       {Case{"Fuel", "0.05", "0.05"}, Case{"Money", "-250", "-250"}, Case{"Level", "7", "7"},
        Case{"IsTrailerContacted", "true", "true"}, Case{"CurrentTruck", "Volvo", "Volvo"},
        Case{"LastPosition", "(10, 0.5, -20)", "(10, 0.5, -20)"},
        Case{"LastRotation", "(0, 120, 0)", "(0, 120, 0)"}, Case{"MoneySpent", "1580", "1580"},
        Case{"Time", "638000000000000000", "638000000000000000"}}) {
    EXPECT_TRUE(setSavedValueText(c.name, c.written)) << c.name;
    EXPECT_EQ(savedValueText(c.name), c.printed) << c.name;
  }
}

TEST_F(SavedValues, ATextThatIsNotTheValuesKindWritesNothing) {
  setSavedValueText("Level", "3");
  // 1e40 is a number but far beyond an int, and 3.5 would lose its fraction.
  for (const char* bad : {"", "three", "3x", "1e40", "3.5"}) {
    EXPECT_FALSE(setSavedValueText("Level", bad)) << bad;
  }
  EXPECT_FALSE(setSavedValueText("Fuel", "nan"));
  EXPECT_FALSE(setSavedValueText("LastPosition", "(1, 2)"));
  EXPECT_FALSE(setSavedValueText("IsTrailerContacted", "yes"));
  EXPECT_FALSE(setSavedValueText("NoSuchValue", "1"));
  EXPECT_EQ(savedValueText("Level"), "3");
}

}  // namespace
}  // namespace lh::app
