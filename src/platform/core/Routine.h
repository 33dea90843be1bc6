#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the engine after the
// frame's updates. A routine waits with
//   co_await waitSeconds(t);      game time: stands still while the time scale is 0
//   co_await waitRealSeconds(t);  real time
//   co_await nextFrame();
//   co_await otherRoutine();      runs another routine to its end first
// Every wait lasts at least until the next frame. A routine is destroyed, never resumed, once its
// owner is hidden or destroyed, so its body may use `this` freely.
#include <coroutine>
#include <cstdint>

namespace lh {

struct WakeCondition {
  enum class Kind { Now, NextFrame, GameTime, RealTime };
  Kind kind = Kind::Now;
  double until = 0;
  std::int64_t afterFrame = 0;

  bool ready() const;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception();

    // The outermost routine of a chain of awaited routines keeps the shared state.
    promise_type* root = this;
    Handle leaf;          // innermost routine now running (root only)
    Handle continuation;  // routine waiting for this one to end
    WakeCondition wake;   // when the chain may run again (root only)
    bool finished = false;
    bool failed = false;  // an exception ended it: the whole chain ends
  };

  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  ChildAwaiter operator co_await() && noexcept { return {handle_}; }

  // Hands the coroutine frame over to the caller, who must destroy it.
  Handle release() noexcept;
  bool valid() const { return bool(handle_); }

 private:
  explicit Routine(Handle handle) : handle_(handle) { handle_.promise().leaf = handle; }
  Handle handle_;
};

struct WaitAwaiter {
  WakeCondition wake;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle waiting) const noexcept {
    waiting.promise().root->wake = wake;
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; frozen at time scale 0).
WaitAwaiter waitSeconds(double seconds);
// Waits `seconds` of real time, whatever the time scale.
WaitAwaiter waitRealSeconds(double seconds);
// Waits until the next frame's routines run.
WaitAwaiter nextFrame();

}  // namespace lh
