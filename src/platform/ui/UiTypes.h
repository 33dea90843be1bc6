#pragma once
// Small types the widgets share: sprites, listener lists, and the JSON forms of the enumerations
// that content files set by name ("Filled", "Radial360", "MiddleCenter").
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"

namespace lh {

// A picture a widget shows: a built-in shape of the UI atlas by name ("Rounded", "Circle",
// "Ring", "Arrow", ...), or a texture of its own (a truck card rendered from its model).
// Content files name built-in sprites; a texture is set by code at run time.
struct Sprite {
  std::string name;
  TextureHandle texture;     // when set, used instead of the atlas
  glm::vec4 uv{0, 0, 1, 1};  // u0, v0, u1, v1 of the texture, v from the top
  glm::vec2 size{0};         // pixels; zero for an unknown size
  glm::vec4 border{0};       // left, bottom, right, top pixels kept unscaled when sliced

  bool empty() const { return name.empty() && !texture; }
  static Sprite fromTexture(TextureHandle texture, glm::vec2 size) {
    Sprite sprite;
    sprite.texture = texture;
    sprite.size = size;
    return sprite;
  }
};
// In content a sprite is its built-in name; an unknown name is refused at load.
void to_json(nlohmann::json& json, const Sprite& sprite);
void from_json(const nlohmann::json& json, Sprite& sprite);

// A list of listeners, as buttons and toggles carry. Each listener belongs to an owner, the
// object or component whose state it captures, and is dropped once that owner is destroyed: a
// button outlives the panel component that listens to it, and a click afterwards must not run
// a handler of freed memory. Handlers added during an invoke run from the next invoke on;
// handlers removed during an invoke no longer run.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Adds a listener that lives as long as `owner`; returns an id for removeListener.
  std::uint64_t addListener(Object& owner, Listener listener) {
    listeners_.push_back({++lastId_, Ref<Object>(&owner), std::move(listener)});
    return lastId_;
  }
  void removeListener(std::uint64_t id) {
    for (Entry& entry : listeners_) {
      if (entry.id == id) entry.listener = nullptr;
    }
    compact();
  }
  void removeAllListeners() {
    for (Entry& entry : listeners_) entry.listener = nullptr;
    compact();
  }
  // Listeners whose owner is alive.
  std::size_t listenerCount() const {
    std::size_t count = 0;
    for (const Entry& entry : listeners_) count += entry.live();
    return count;
  }
  void invoke(Args... args) {
    // Listeners may add or remove listeners (a handler that rebinds its own button), so ids are
    // walked up to the last one known at the start instead of iterating the vector. The owner
    // is asked before each call: an earlier listener may have destroyed it.
    const std::uint64_t last = lastId_;
    ++invoking_;
    for (std::size_t i = 0; i < listeners_.size() && listeners_[i].id <= last; ++i) {
      if (!listeners_[i].live()) continue;
      Listener listener = listeners_[i].listener;  // a copy: the call may remove the entry
      listener(args...);
    }
    --invoking_;
    compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    Ref<Object> owner;
    Listener listener;
    bool live() const { return listener && owner; }
  };
  void compact() {
    if (invoking_ > 0) return;
    std::erase_if(listeners_, [](const Entry& entry) { return !entry.live(); });
  }
  std::vector<Entry> listeners_;
  std::uint64_t lastId_ = 0;
  int invoking_ = 0;
};

// Where text sits in its rect.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Origins of a horizontal fill: Left 0, Right 1; vertical: Bottom 0, Top 1; radial: Bottom 0,
// Right 1, Top 2, Left 3.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
enum class MovementType { Unrestricted, Elastic, Clamped };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class SelectionState { Normal, Pressed, Disabled };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };  // italic draws upright

namespace detail {
// Names of an enumeration's values in order; content may also give the index.
template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};
template <>
struct EnumNames<ImageType> {
  static constexpr const char* names[] = {"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};
template <>
struct EnumNames<SliderDirection> {
  static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop",
                                          "TopToBottom"};
};
template <>
struct EnumNames<MovementType> {
  static constexpr const char* names[] = {"Unrestricted", "Elastic", "Clamped"};
};
template <>
struct EnumNames<HorizontalWrapMode> {
  static constexpr const char* names[] = {"Wrap", "Overflow"};
};
template <>
struct EnumNames<VerticalWrapMode> {
  static constexpr const char* names[] = {"Truncate", "Overflow"};
};

template <>
struct EnumNames<FontStyle> {
  static constexpr const char* names[] = {"Normal", "Bold", "Italic", "BoldAndItalic"};
};

template <class E>
void enumToJson(nlohmann::json& json, E value) {
  json = EnumNames<E>::names[static_cast<std::size_t>(value)];
}
template <class E>
void enumFromJson(const nlohmann::json& json, E& value) {
  constexpr std::size_t count = std::size(EnumNames<E>::names);
  if (json.is_number_integer()) {
    const auto index = json.get<long long>();
    if (index < 0 || index >= static_cast<long long>(count))
      throw std::invalid_argument("enumeration index " + std::to_string(index) + " out of range");
    value = static_cast<E>(index);
    return;
  }
  const std::string name = json.get<std::string>();
  for (std::size_t i = 0; i < count; ++i) {
    if (name == EnumNames<E>::names[i]) {
      value = static_cast<E>(i);
      return;
    }
  }
  std::string expected;
  for (const char* known : EnumNames<E>::names)
    expected += std::string(expected.empty() ? "" : ", ") + known;
  throw std::invalid_argument("unknown value \"" + name + "\" (expected one of " + expected + ")");
}
}  // namespace detail

#define LH_UI_ENUM_JSON(E)                                                                \
  inline void to_json(nlohmann::json& json, E value) { detail::enumToJson(json, value); } \
  inline void from_json(const nlohmann::json& json, E& value) { detail::enumFromJson(json, value); }
LH_UI_ENUM_JSON(TextAnchor)
LH_UI_ENUM_JSON(ImageType)
LH_UI_ENUM_JSON(FillMethod)
LH_UI_ENUM_JSON(SliderDirection)
LH_UI_ENUM_JSON(MovementType)
LH_UI_ENUM_JSON(HorizontalWrapMode)
LH_UI_ENUM_JSON(VerticalWrapMode)
LH_UI_ENUM_JSON(FontStyle)
#undef LH_UI_ENUM_JSON

}  // namespace lh
