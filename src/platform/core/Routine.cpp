/*
 * Runs a chain of awaited routines as one unit, with its state in the outermost promise. Awaiting
 * a child makes it the root's leaf and jumps into it; its normal end makes the parent the leaf
 * again and jumps back. Waits are stored in the root and tested by ready().
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <exception>

namespace lh {

bool WakeCondition::ready() const {
  // A wait made in frame 10 cannot pass before frame 11, even for zero seconds.
  if (Time::frameCount() <= afterFrame) return false;
  switch (kind) {
    case Kind::Now:
    case Kind::NextFrame:
      return true;
    case Kind::GameTime:
      return Time::timeAsDouble() >= until;
    case Kind::RealTime:
      return Time::realtimeSinceStartup() >= until;
  }
  return true;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.continuation && !promise.failed) {
    promise.root->leaf = promise.continuation;
    return promise.continuation;
  }
  promise.root->finished = true;
  // Nothing is left to run, so control returns to whoever resumed the chain.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends quietly for the game but loudly for the developer.
  failed = true;
  root->finished = true;
  try {
    // Rethrows the exception in flight so the handlers below can tell its type.
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    log::error("routine stopped by an unknown exception");
  }
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& promise = child.promise();
  // Copied from the parent, so a grandchild also reaches the outermost promise directly.
  promise.root = parent.promise().root;
  promise.continuation = parent;
  promise.root->leaf = child;
  return child;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::Handle Routine::release() noexcept {
  Handle handle = handle_;
  // Emptied so the destructor leaves the frame to the caller.
  handle_ = {};
  return handle;
}

WaitAwaiter waitSeconds(double seconds) {
  return {{WakeCondition::Kind::GameTime, Time::timeAsDouble() + seconds, Time::frameCount()}};
}

WaitAwaiter waitRealSeconds(double seconds) {
  return {
      {WakeCondition::Kind::RealTime, Time::realtimeSinceStartup() + seconds, Time::frameCount()}};
}

WaitAwaiter nextFrame() { return {{WakeCondition::Kind::NextFrame, 0, Time::frameCount()}}; }

}  // namespace lh
