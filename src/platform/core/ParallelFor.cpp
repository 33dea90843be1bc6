/*
 * Shares indexed pieces among threads through one atomic counter, so a fast thread simply takes
 * more of them. Exceptions are caught on the thread where they occur and rethrown to the caller
 * after joining, because one escaping a std::thread would end the program.
 */
#include "platform/core/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace lh {

// hardware_concurrency may return 0 when unknown; the clamp then gives 1 helper, while 8 cores
// give 3.
unsigned helperThreads() { return std::clamp(std::thread::hardware_concurrency(), 2u, 4u) - 1; }

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& piece,
                 [[maybe_unused]] unsigned helpers) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  for (std::size_t i = 0; i < count; ++i) piece(i);
#else
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureMutex;
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        piece(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = std::current_exception();
        // Pieces already running still finish, and only the first failure is kept.
        next = count;  // the others stop at their next piece
      }
    }
  };
  std::vector<std::thread> threads;
  // The caller takes a share too, so a single piece starts no thread.
  const std::size_t extra = std::min<std::size_t>(helpers, count > 0 ? count - 1 : 0);
  threads.reserve(extra);
  for (std::size_t t = 0; t < extra; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
#endif
}

void parallelForRanges(std::size_t count, std::size_t slice,
                       const std::function<void(std::size_t, std::size_t)>& range) {
  // A count of 0 also lands here and calls range(0, 0) once.
  if (count <= slice) {
    range(0, count);
    return;
  }
  // Rounds up, so slice must be above 0: 10 items in slices of 4 give [0, 4), [4, 8) and [8, 10).
  parallelFor((count + slice - 1) / slice,
              [&](std::size_t i) { range(i * slice, std::min(count, (i + 1) * slice)); });
}

void inParallel(const std::function<void()>& beside, const std::function<void()>& here) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  here();
  beside();
#else
  std::exception_ptr besideFailure;
  std::thread thread([&] {
    try {
      beside();
    } catch (...) {
      besideFailure = std::current_exception();
    }
  });
  try {
    here();
  } catch (...) {
    // Destroying a joinable thread terminates the program, so it is joined before the exception
    // leaves; a failure in beside is then dropped.
    thread.join();
    throw;
  }
  thread.join();
  if (besideFailure) std::rethrow_exception(besideFailure);
#endif
}

}  // namespace lh
