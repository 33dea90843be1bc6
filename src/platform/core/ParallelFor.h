#pragma once
// Independent pieces of one job shared out over a few threads, the caller's among them: loading
// work whose pieces touch nothing in common finishes in a fraction of the time on a phone's
// several cores.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace lh {

// Threads a job may use besides the caller's own: one fewer than the cores, at most three
// (the rest of the machine keeps running its own work).
unsigned helperThreads();

// Calls `piece(i)` once for every i in [0, count), on the caller's thread and up to `helpers`
// more, and returns when all are done. Pieces run in no set order and must not touch one
// another's data. An exception thrown by a piece is rethrown here once every thread has stopped.
// A browser build without threads runs them all on the caller's thread, in order.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& piece,
                 unsigned helpers = helperThreads());

// Calls `range(first, last)` for consecutive ranges of `slice` indices covering [0, count), side
// by side as parallelFor does: for loops over many cheap items.
void parallelForRanges(std::size_t count, std::size_t slice,
                       const std::function<void(std::size_t, std::size_t)>& range);

// Makes the `count` results `make(i)` side by side a batch at a time and hands each to
// `use(i, result)` on the caller's thread in order of i, so that only a batch of results is
// alive at once (and `use` may touch what the makers must not, the scene say).
template <class Result, class Make, class Use>
void makeInBatches(std::size_t count, Make make, Use use, std::size_t batch = helperThreads() + 1) {
  std::vector<Result> made(batch);
  for (std::size_t start = 0; start < count; start += batch) {
    const std::size_t size = std::min(batch, count - start);
    parallelFor(size, [&](std::size_t k) { made[k] = make(start + k); });
    for (std::size_t k = 0; k < size; ++k) use(start + k, std::move(made[k]));
  }
}

// Runs `beside` on a thread of its own while `here` runs on the caller's thread (which may then
// use what needs it, a GL context say), and returns when both are done; an exception from
// either is rethrown here, `here`'s first. A browser build without threads runs `here`, then
// `beside`.
void inParallel(const std::function<void()>& beside, const std::function<void()>& here);

}  // namespace lh
