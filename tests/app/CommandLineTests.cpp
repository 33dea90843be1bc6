/*
 * Checks the command line parser from both sides: accepted arguments must fill the options, and
 * refused ones must leave the options empty and an error that says why. The cases call parse
 * directly with argument lists that hold no program name, so they share no state and can run in
 * any order. The usage text is checked separately, by searching it for option names.
 */
#include "app/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lh::app {
namespace {

TEST(CommandLine, ReadsEveryOptionWithItsValue) {
  const ParseResult result =
      parse({"--headless", "--frames", "120", "--profile", "/tmp/p", "--screenshot", "a.png",
             "--dump-scene", "Main", "--script", "s.txt", "--scene", "Main", "--size", "640x360"});
  // Stops the test here on a refusal, since the next line dereferences the options.
  ASSERT_TRUE(result.options);
  const Options& o = *result.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.profileFolder, "/tmp/p");
  EXPECT_EQ(o.screenshotFile, "a.png");
  EXPECT_EQ(o.dumpScene, "Main");
  EXPECT_EQ(o.scriptFile, "s.txt");
  EXPECT_EQ(o.scene, "Main");
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 360);
}

TEST(CommandLine, RefusesUnknownOptionsAndMissingEmptyOrOutOfRangeValuesSayingWhatIsWrong) {
  // The message is a part the error must contain, so some rows give the full sentence and others
  // just the quoted value.
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  // An option name after "--script" is not taken as its value, yet "-1" after "--frames" is, and
  // fails on range instead. "99999999999" is all digits but exceeds 2147483647, and "0x10" is
  // refused although it has the WIDTHxHEIGHT form, because a width of 0 is below 1.
  const Case cases[] = {
      {{"--bogus"}, "unknown option: --bogus"},
      {{"--frames"}, "option --frames needs a value"},
      {{"--profile"}, "option --profile needs a value"},
      {{"--script", "--headless"}, "option --script needs a value"},
      {{"--dump-scene", ""}, "option --dump-scene needs a value, not an empty text"},
      {{"--script", ""}, "option --script needs a value, not an empty text"},
      {{"--scene", ""}, "option --scene needs a value, not an empty text"},
      {{"--profile", ""}, "option --profile needs a value, not an empty text"},
      {{"--screenshot", ""}, "option --screenshot needs a value, not an empty text"},
      {{"--frames", "ten"},
       "--frames expects a whole number of frames from 0 to 2147483647, got 'ten'"},
      {{"--frames", "-1"},
       "--frames expects a whole number of frames from 0 to 2147483647, got '-1'"},
      {{"--frames", "1e10"}, "got '1e10'"},
      {{"--frames", "99999999999"}, "got '99999999999'"},
      {{"--size", "0x0"}, "--size expects WIDTHxHEIGHT in pixels, each from 1 to 8192, got '0x0'"},
      {{"--size", "640"}, "got '640'"},
      {{"--size", "0x10"}, "got '0x10'"},
      {{"--size", "640x-360"}, "got '640x-360'"},
      {{"--size", "100000x100000"}, "got '100000x100000'"},
  };
  for (const Case& c : cases) {
    const ParseResult result = parse(c.arguments);
    EXPECT_FALSE(result.options) << c.arguments.front();
    EXPECT_THAT(result.error, ::testing::HasSubstr(c.message)) << c.arguments.front();
  }
}

// Zero frames is a valid request, unlike a zero width or height; 1 and 8192 are the smallest and
// largest sizes accepted.
TEST(CommandLine, TakesTheEdgesOfEachRange) {
  const ParseResult result = parse({"--frames", "0", "--size", "1x8192"});
  ASSERT_TRUE(result.options) << result.error;
  EXPECT_EQ(result.options->frames, 0);
  EXPECT_EQ(result.options->width, 1);
  EXPECT_EQ(result.options->height, 8192);
}

TEST(CommandLine, UsageNamesTheOptions) {
  for (const char* option : {"--headless", "--frames", "--screenshot", "--profile", "--version"}) {
    EXPECT_NE(usage().find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace lh::app
