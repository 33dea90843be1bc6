#pragma once
// One call from a lower part of the game into a higher one that the lower part cannot include
// (the controls asking the driving scene to start the engine, say). The higher part sets the
// link when it starts; until then a call does nothing but say so, once, in a warning that names
// the link, so a button wired to nothing shows up in the log at once instead of staying silent.
//
//   struct ControlsLinks {
//     lh::Link<void()> startEngine{"ControlsLinks.startEngine"};
//   };
//   links.startEngine = [this] { StartEngine(); };  // by the part that provides it
//   links.startEngine();                            // by the part that needs it
#include "platform/core/Log.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace lh {

template <class Signature>
class Link;

template <class R, class... Args>
class Link<R(Args...)> {
 public:
  explicit Link(const char* name) : name_(name) {}

  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Link> &&
           std::is_constructible_v<std::function<R(Args...)>, F>) Link&
  operator=(F&& target) {
    target_ = std::forward<F>(target);
    warned_ = false;
    return *this;
  }

  bool isSet() const { return static_cast<bool>(target_); }
  const char* name() const { return name_; }

  // Unset: warns once and returns a value-initialised R.
  R operator()(Args... args) const {
    if (target_) return target_(std::forward<Args>(args)...);
    warnUnset();
    return R();
  }

  // Unset: warns once and returns fallback, for links whose caller has a sensible default.
  template <class Fallback>
  requires(!std::is_void_v<R> && std::is_convertible_v<Fallback, R>) R
      orElse(Fallback fallback, Args... args)
  const {
    if (target_) return target_(std::forward<Args>(args)...);
    warnUnset();
    return fallback;
  }

 private:
  void warnUnset() const {
    if (warned_) return;
    warned_ = true;
    log::warning(std::string("link ") + name_ + " is not set: the call does nothing");
  }

  const char* name_;
  std::function<R(Args...)> target_;
  mutable bool warned_ = false;
};

}  // namespace lh
