#pragma once
// Generation-checked handles: the game holds these instead of pointers into the renderer, so a
// handle kept past its object's destruction reads as invalid instead of reaching a reused slot.
#include <cstdint>
#include <utility>
#include <vector>

namespace lh {

template <class Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live object: a default handle is null

  bool isNull() const { return generation == 0; }
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(Handle a, Handle b) = default;
};

// Slot storage behind the handles. Destroying bumps the slot's generation; the slot is reused by
// later creations, which therefore never match handles that were given out before.
template <class Tag, class T>
class SlotPool {
 public:
  Handle<Tag> insert(T value) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
      index = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.value = std::move(value);
    slot.alive = true;
    ++alive_;
    return {index, slot.generation};
  }

  // Null for a null, stale or foreign handle.
  T* get(Handle<Tag> handle) {
    if (handle.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.index];
    return slot.alive && slot.generation == handle.generation ? &slot.value : nullptr;
  }
  const T* get(Handle<Tag> handle) const { return const_cast<SlotPool*>(this)->get(handle); }

  // False when the handle was not live (destroying twice is harmless).
  bool erase(Handle<Tag> handle) {
    if (!get(handle)) return false;
    Slot& slot = slots_[handle.index];
    slot.alive = false;
    slot.value = T{};
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    freeSlots_.push_back(handle.index);
    --alive_;
    return true;
  }

  std::size_t size() const { return alive_; }
  std::size_t capacity() const { return slots_.size(); }

  // Visits every live value with its handle; the visitor must not insert or erase.
  template <class F>
  void forEach(F&& visit) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].alive) visit(Handle<Tag>{i, slots_[i].generation}, slots_[i].value);
    }
  }

 private:
  struct Slot {
    T value{};
    std::uint32_t generation = 1;
    bool alive = false;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t alive_ = 0;
};

}  // namespace lh
