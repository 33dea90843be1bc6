/*
 * Checks that parallelFor spreads numbered pieces over the caller and helper threads, and that
 * inParallel runs two jobs side by side. Both return, or rethrow, only when their work has
 * stopped, which is why the tests can read captured locals right afterwards. Data that several
 * pieces touch at once is atomic or locked.
 */
#include "platform/core/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lh {
namespace {

TEST(ParallelFor, RunsEveryPieceExactlyOnceWhateverTheThreads) {
  struct Case {
    std::size_t count;
    unsigned helpers;
  };
  // Covers no pieces, a single piece, no helpers so the caller does it all, more helpers than
  // pieces, and many pieces for few threads.
  for (const Case c : {Case{0, 3}, Case{1, 3}, Case{2, 0}, Case{3, 8}, Case{500, 3}}) {
    SCOPED_TRACE(testing::Message() << c.count << " pieces, " << c.helpers << " helpers");
    // One counter for each piece shows a skipped piece as 0 and a repeated one as 2.
    std::vector<std::atomic<int>> runs(c.count);
    parallelFor(
        c.count, [&](std::size_t i) { ++runs[i]; }, c.helpers);
    for (std::size_t i = 0; i < c.count; ++i) EXPECT_EQ(runs[i].load(), 1) << "piece " << i;
  }
}

TEST(ParallelFor, SharesThePiecesOutOverSeveralThreads) {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  // Each piece waits a little, so one thread cannot take them all before the others start.
  parallelFor(
      64,
      [&](std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Locked after the wait; sleeping with the mutex held would make the pieces run one after
        // another.
        const std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
      },
      3);
  EXPECT_GT(threads.size(), 1u);
  EXPECT_TRUE(threads.count(std::this_thread::get_id())) << "the caller works too";
}

TEST(ParallelFor, AFailingPieceIsRethrownOnceAllThreadsHaveStopped) {
  std::atomic<int> running{0};
  EXPECT_THROW(parallelFor(
                   100,
                   [&](std::size_t i) {
                     ++running;
                     // The throw skips the decrement, so piece 10 leaves exactly 1 behind, and a
                     // piece cut off half way would add to that.
                     if (i == 10) throw std::runtime_error("piece 10");
                     --running;
                   },
                   3),
               std::runtime_error);
  EXPECT_EQ(running.load(), 1) << "only the failed piece is left unfinished";
}

TEST(InParallel, RunsBothAndRethrowsEitherFailure) {
  std::thread::id here, beside;
  inParallel([&] { beside = std::this_thread::get_id(); },
             [&] { here = std::this_thread::get_id(); });
  EXPECT_EQ(here, std::this_thread::get_id()) << "the caller's part stays on its thread";
  // A default id stands for no thread, so this shows that the first job ran.
  EXPECT_NE(beside, std::thread::id());
  EXPECT_THROW(inParallel([] { throw std::runtime_error("beside"); }, [] {}), std::runtime_error);
  bool besideRan = false;
  EXPECT_THROW(inParallel([&] { besideRan = true; }, [] { throw std::logic_error("here"); }),
               std::logic_error);
  EXPECT_TRUE(besideRan) << "the other part finished before the failure came back";
}

}  // namespace
}  // namespace lh
