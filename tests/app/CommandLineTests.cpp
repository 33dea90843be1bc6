#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace lh::app {
namespace {

TEST(CommandLine, ReadsEveryOptionWithItsValue) {
  const ParseResult result =
      parse({"--headless", "--frames", "120", "--profile", "/tmp/p", "--screenshot", "a.png",
             "--dump-scene", "Main", "--script", "s.txt", "--scene", "Main", "--size", "640x360"});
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

TEST(CommandLine, RejectsUnknownOptionsAndMissingOrBadValues) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                     {"--frames"},
                                                                     {"--frames", "ten"},
                                                                     {"--frames", "-3"},
                                                                     {"--profile"},
                                                                     {"--size", "640"},
                                                                     {"--size", "0x10"}}) {
    const ParseResult result = parse(arguments);
    EXPECT_FALSE(result.options) << arguments.front();
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(CommandLine, UsageNamesTheOptions) {
  for (const char* option : {"--headless", "--frames", "--screenshot", "--profile", "--version"}) {
    EXPECT_NE(usage().find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace lh::app
