#pragma once
// Ref<T>: a weak reference to a GameObject or Component. It reads empty once its target is
// destroyed, so game code may keep one across frames without ever touching freed memory.
#include "platform/core/Object.h"

#include <memory>
#include <type_traits>

namespace lh {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target && !target->isDestroyed()) anchor_ = static_cast<const Object*>(target)->anchor_;
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  // The target, or nullptr when unset or destroyed.
  T* get() const {
    if (!anchor_ || !*anchor_) return nullptr;
    return static_cast<T*>(*anchor_);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

  void reset() { anchor_.reset(); }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<Object*> anchor_;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

}  // namespace lh
