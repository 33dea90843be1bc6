#include "platform/core/GameObject.h"

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace lh {
namespace {

// What destroy() set aside until the end of the frame. Components destroyed on their own are
// unlinked from their owner at that point, before any object is freed. The owner is held by a
// Ref: a detached tree may be freed by whoever holds it before the frame ends, and takes the
// component with it.
struct Graveyard {
  struct DeadComponent {
    Ref<GameObject> owner;
    const Component* component;  // only compared, never followed
  };
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<DeadComponent> components;
};

Graveyard& graveyard() {
  static Graveyard instance;
  return instance;
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components first: their destructors may still look at the object's children.
  components_.clear();
  children_.clear();
}

void GameObject::layer(int value) { layer_ = std::clamp(value, 0, layers::count - 1); }

void GameObject::setLayerRecursively(int value) {
  layer(value);
  for (const auto& child : children_) child->setLayerRecursively(value);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* at = this; at; at = at->parent_) {
    if (!at->activeSelf_) return false;
  }
  return true;
}

void GameObject::setActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  refreshSubtree();
}

void GameObject::refreshSubtree() {
  if (isDestroyed() || beingDestroyed_) return;
  const bool live = scene_ && activeInHierarchy();
  // Hooks may add components (appended, so the index walk sees them) or destroy children
  // (so the children are walked from a snapshot and checked before use).
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->refresh(live);
  std::vector<GameObject*> snapshot;
  snapshot.reserve(children_.size());
  for (const auto& child : children_) snapshot.push_back(child.get());
  for (GameObject* child : snapshot) {
    if (child->parent_ == this) child->refreshSubtree();
  }
}

void GameObject::setSceneRecursively(Scene* value) {
  scene_ = value;
  for (const auto& child : children_) child->setSceneRecursively(value);
}

std::unique_ptr<GameObject> GameObject::detachFromParent() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  // From the back: a scene is torn down last child first, which keeps the teardown linear.
  auto it = std::find_if(siblings.rbegin(), siblings.rend(),
                         [this](const auto& sibling) { return sibling.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(std::next(it).base());
  parent_ = nullptr;
  transform_.worldChanged();
  return self;
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
  if (!newParent && scene_) newParent = &scene_->root();
  if (newParent == parent_ || newParent == this || !parent_) return;
  if (newParent && newParent->isChildOf(*this)) {
    log::warning("cannot move " + path() + " under its own descendant " + newParent->path());
    return;
  }
  const glm::vec3 worldPosition = transform_.position();
  const glm::quat worldRotation = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();
  std::unique_ptr<GameObject> self = detachFromParent();
  newParent->adoptChild(std::move(self));
  if (worldPositionStays) {
    transform_.setPositionAndRotation(worldPosition, worldRotation);
    const glm::vec3 parentScale = newParent->transform_.lossyScale();
    transform_.setLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) *
                             glm::sign(parentScale));
  }
}

std::size_t GameObject::siblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return 0;
}

void GameObject::setSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const std::size_t from = siblingIndex();
  index = std::min(index, siblings.size() - 1);
  std::unique_ptr<GameObject> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + std::ptrdiff_t(from));
  siblings.insert(siblings.begin() + std::ptrdiff_t(index), std::move(self));
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
  for (const GameObject* at = this; at; at = at->parent_) {
    if (at == &ancestor) return true;
  }
  return false;
}

GameObject& GameObject::addChild(std::string childName) {
  return adoptChild(std::make_unique<GameObject>(std::move(childName)));
}

GameObject& GameObject::adoptChild(std::unique_ptr<GameObject> child) {
  GameObject& adopted = *child;
  adopted.parent_ = this;
  adopted.transform_.worldChanged();
  children_.push_back(std::move(child));
  adopted.setSceneRecursively(scene_);
  adopted.refreshSubtree();
  return adopted;
}

GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (segment.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& child : at->children_) {
      if (child->name_ == segment) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

GameObject* GameObject::findOrWarn(std::string_view path) const {
  GameObject* found = find(path);
  if (!found)
    log::warning("object not found: " + std::string(path) + " (from " + this->path() + ")");
  return found;
}

std::string GameObject::path() const {
  std::string result = name_;
  for (const GameObject* at = parent_; at && at->parent_; at = at->parent_) {
    result = at->name_ + "/" + result;
  }
  // A detached tree has no scene root above it, so its top object belongs in the path.
  const GameObject* top = this;
  while (top->parent_) top = top->parent_;
  if (!top->scene_ && top != this) result = top->name_ + "/" + result;
  return result;
}

const GameObject::ComponentLookup* GameObject::rememberedLookup(const std::type_info& kind) const {
  for (const ComponentLookup& lookup : lookups_) {
    if (lookup.kind == &kind) return &lookup;
  }
  return nullptr;
}

Component& GameObject::attachComponent(std::unique_ptr<Component> component) {
  Component& attached = *component;
  attached.owner_ = this;
  components_.push_back(std::move(component));
  componentsChanged();
  attached.refresh(scene_ && activeInHierarchy());
  return attached;
}

void GameObject::leaveSubtree() {
  beingDestroyed_ = true;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->leave(true);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->leaveSubtree();
}

void GameObject::markDestroyed() {
  clearAnchor();
  componentsChanged();
  for (const auto& component : components_) component->clearAnchor();
  for (const auto& child : children_) child->markDestroyed();
}

void destroy(GameObject& object) {
  if (object.isDestroyed() || object.beingDestroyed_) return;
  if (object.scene_ && &object == &object.scene_->root()) {
    log::warning("a scene root cannot be destroyed");
    return;
  }
  object.leaveSubtree();
  object.markDestroyed();
  // A detached top-level object stays with whoever owns it; it is already unreachable by Refs.
  if (std::unique_ptr<GameObject> owned = object.detachFromParent()) {
    graveyard().objects.push_back(std::move(owned));
  }
}

void destroy(Component& component) {
  if (component.isDestroyed()) return;
  component.leave(true);
  component.clearAnchor();
  if (component.owner_) component.owner_->componentsChanged();
  graveyard().components.push_back({Ref<GameObject>(component.owner_), &component});
}

void freeDestroyed() {
  Graveyard& dead = graveyard();
  // Freeing can run destructors that destroy more (a component owning a detached tree), so
  // take the lists first.
  auto components = std::move(dead.components);
  auto objects = std::move(dead.objects);
  dead.components.clear();
  dead.objects.clear();
  for (auto& [owner, component] : components) {
    if (!owner) continue;  // freed with its owner already
    auto& list = owner->components_;
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [target = component](const auto& own) { return own.get() == target; }),
        list.end());
    owner->componentsChanged();
  }
  objects.clear();
}

}  // namespace lh
