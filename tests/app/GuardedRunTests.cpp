/*
 * Passes guardedRun bodies that return or throw and compares its exit code and the error lines
 * that reach a log sink during the call. Each case has its own list of errors, so lines from one
 * cannot satisfy another.
 */
#include "app/GuardedRun.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace lh::app {
namespace {

TEST(GuardedRun, AnEscapedExceptionIsLoggedWithWhatItWasAndExitsWith1) {
  struct Case {
    const char* name;
    std::function<int()> body;
    int exitCode;
    const char* logged;  // empty: nothing logged
  };
  const Case cases[] = {
      {"a run that ends", [] { return 3; }, 3, ""},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, 1,
       "the game stopped: out of memory"},
      {"a standard exception", []() -> int { throw std::runtime_error("the road ends here"); }, 1,
       "the game stopped: the road ends here"},
      {"anything else", []() -> int { throw 42; }, 1,
       "the game stopped on an exception of unknown type"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    // Captures nothing, so the list travels through the context pointer; levels other than Error
    // are dropped.
    auto sink = [](log::Level level, std::string_view line, void* context) {
      if (level == log::Level::Error)
        static_cast<std::vector<std::string>*>(context)->emplace_back(line);
    };
    log::addSink(sink, &errors);
    const int exitCode = guardedRun(c.body);
    // Takes out the same function and context pair before the list they point to goes out of
    // scope.
    log::removeSink(sink, &errors);
    EXPECT_EQ(exitCode, c.exitCode) << c.name;
    if (*c.logged == '\0') {
      EXPECT_TRUE(errors.empty()) << c.name;
    } else {
      // Must stop the test on failure, as the next line reads the first entry.
      ASSERT_EQ(errors.size(), 1u) << c.name;
      EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    }
  }
}

}  // namespace
}  // namespace lh::app
