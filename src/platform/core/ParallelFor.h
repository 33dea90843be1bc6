#pragma once
// Independent pieces of one job shared out over a few threads, the caller's among them: loading
// work whose pieces touch nothing in common finishes in a fraction of the time on a phone's
// several cores.
#include <cstddef>
#include <functional>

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

// Runs `beside` on a thread of its own while `here` runs on the caller's thread (which may then
// use what needs it, a GL context say), and returns when both are done; an exception from
// either is rethrown here, `here`'s first. A browser build without threads runs `here`, then
// `beside`.
void inParallel(const std::function<void()>& beside, const std::function<void()>& here);

}  // namespace lh
