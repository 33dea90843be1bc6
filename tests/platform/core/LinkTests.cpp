/*
 * Checks a Link as a callable slot, before and after a function is assigned to it. Warnings
 * captures log output, so a test builds it ahead of the calls whose warnings it counts.
 * SampleLinks supplies two links with different signatures, made anew in each test so that neither
 * has warned yet.
 */
#include "platform/core/Link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lh {
namespace {

// Collects the warnings logged while it lives.
class Warnings {
 public:
  // The address of this object is the sink's context, so the destructor must pass the same
  // function and pointer to take it out again.
  Warnings() { log::addSink(collect, this); }
  ~Warnings() { log::removeSink(collect, this); }
  std::vector<std::string> lines;

 private:
  static void collect(log::Level level, std::string_view line, void* context) {
    if (level == log::Level::Warning) static_cast<Warnings*>(context)->lines.emplace_back(line);
  }
};

struct SampleLinks {
  Link<void(int)> honk{"SampleLinks.honk"};
  Link<float(float)> scale{"SampleLinks.scale"};
};

TEST(Link, AnUnsetLinkWarnsOnceNamingItselfAndReturnsItsDefault) {
  Warnings warnings;
  SampleLinks links;
  links.honk(1);
  links.honk(2);
  EXPECT_FLOAT_EQ(links.scale(3.0f), 0.0f);
  EXPECT_FLOAT_EQ(links.scale.orElse(7.0f, 3.0f), 7.0f);
  // Four calls were made, two on each link; orElse on the already reported scale adds no further
  // line.
  ASSERT_EQ(warnings.lines.size(), 2u) << "one warning for each link, not for each call";
  EXPECT_NE(warnings.lines[0].find("SampleLinks.honk"), std::string::npos);
  EXPECT_NE(warnings.lines[1].find("SampleLinks.scale"), std::string::npos);
}

TEST(Link, ASetLinkForwardsItsArgumentsAndResult) {
  Warnings warnings;
  SampleLinks links;
  std::vector<int> honks;
  links.honk = [&](int times) { honks.push_back(times); };
  links.scale = [](float value) { return 2.0f * value; };
  EXPECT_TRUE(links.honk.isSet());
  links.honk(3);
  EXPECT_FLOAT_EQ(links.scale(4.0f), 8.0f);
  EXPECT_FLOAT_EQ(links.scale.orElse(7.0f, 4.0f), 8.0f) << "the fallback is for unset links only";
  EXPECT_EQ(honks, std::vector<int>{3});
  EXPECT_TRUE(warnings.lines.empty());
}

TEST(Link, ResettingTheLinksUnsetsThemAndKeepsTheirNames) {
  SampleLinks links;
  links.honk = [](int) {};
  // The fresh links hold no function but carry the same name literals.
  links = SampleLinks{};
  EXPECT_FALSE(links.honk.isSet());
  EXPECT_STREQ(links.honk.name(), "SampleLinks.honk");
  Warnings warnings;
  links.honk(1);
  EXPECT_EQ(warnings.lines.size(), 1u);
}

}  // namespace
}  // namespace lh
