#pragma once
// Small steps the garage's panels take on their own objects, each by a path from a root: show
// or hide, write a text, bind a button afresh. A missing object is skipped, so a panel without
// an optional part still works.
#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"

#include <functional>
#include <string>

namespace lh {
class UiImage;
class Text;
}  // namespace lh

namespace lh::garage::detail {

void setShown(lh::GameObject* root, const std::string& path, bool shown);
void setText(lh::GameObject* root, const std::string& path, const std::string& text);
lh::Text* textAt(lh::GameObject* root, const std::string& path);
lh::Button* buttonAt(lh::GameObject* root, const std::string& path);
// Removes every click handler of the button at `path` (when there is one).
void unbind(lh::GameObject* root, const std::string& path);
// Removes every click handler of the button at `path` and binds `onClick`, owned by `owner`.
void bind(lh::GameObject* root, const std::string& path, lh::Object& owner,
          std::function<void()> onClick);
// Destroys every child of `parent` (optionally keeping the one named `keep`).
void destroyChildren(lh::GameObject* parent, const std::string& keep = {});

// Shows the balance in the menu's profile and on the garage page.
void showBalance();

}  // namespace lh::garage::detail
