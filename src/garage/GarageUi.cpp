/*
 * Every helper resolves its object through one lookup that accepts a null root, so the result of a
 * scene search can be passed straight in. What cannot be found is skipped silently, which also
 * means that a mistyped path shows no error.
 */
#include "garage/GarageUi.h"

#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"

namespace lh::garage::detail {

namespace {

// An empty path means the root itself, which lets callers that already hold the object use the
// same helpers.
lh::GameObject* at(lh::GameObject* root, const std::string& path) {
  if (!root) return nullptr;
  return path.empty() ? root : root->find(path);
}

}  // namespace

void setShown(lh::GameObject* root, const std::string& path, bool shown) {
  if (lh::GameObject* object = at(root, path)) object->setActive(shown);
}

lh::Text* textAt(lh::GameObject* root, const std::string& path) {
  lh::GameObject* object = at(root, path);
  return object ? object->getComponent<lh::Text>() : nullptr;
}

void setText(lh::GameObject* root, const std::string& path, const std::string& text) {
  if (lh::Text* component = textAt(root, path)) component->text = text;
}

lh::Button* buttonAt(lh::GameObject* root, const std::string& path) {
  lh::GameObject* object = at(root, path);
  return object ? object->getComponent<lh::Button>() : nullptr;
}

void unbind(lh::GameObject* root, const std::string& path) {
  if (lh::Button* button = buttonAt(root, path)) button->onClick.removeAllListeners();
}

void bind(lh::GameObject* root, const std::string& path, lh::Object& owner,
          std::function<void()> onClick) {
  lh::Button* button = buttonAt(root, path);
  if (!button) return;
  // Clearing first leaves exactly one handler however often a panel binds the same button;
  // otherwise one click would run the action several times.
  button->onClick.removeAllListeners();
  button->onClick.addListener(owner, std::move(onClick));
}

void destroyChildren(lh::GameObject* parent, const std::string& keep) {
  if (!parent) return;
  // Counts down so that removing a child does not shift those still to be visited: three children
  // are taken as 2, 1, 0. With none, the test fails before the unsigned index is used.
  for (std::size_t i = parent->childCount(); i-- > 0;) {
    lh::GameObject& child = parent->child(i);
    if (keep.empty() || child.name() != keep) lh::destroy(child);
  }
}

void showBalance() {
  const std::string balance = state::KoraTools::MoneyStr(state::Prefs::Money());
  setText(lh::find("UI/SettingsPanel/Navigation/Panel/Profile/Panel/Balance"), "", balance);
  setText(lh::find("UI/SettingsPanel/Garage/Balance"), "", balance);
}

}  // namespace lh::garage::detail
