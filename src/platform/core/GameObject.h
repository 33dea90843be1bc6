#pragma once
// A node of the scene tree: name, tag, layer, shown flag, transform, ordered children and
// components. A parent owns its children; a scene owns its top-level objects.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace lh {

class Scene;
struct CloneMap;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& tag() const { return tag_; }
  void tag(std::string value) { tag_ = std::move(value); }
  bool compareTag(std::string_view value) const { return tag_ == value; }
  // Layer index 0..31 (see Layers.h for names).
  int layer() const { return layer_; }
  void layer(int value);
  // Sets the layer of this object and all its descendants.
  void setLayerRecursively(int value);

  // The object's own shown flag; it is shown in the hierarchy only when all its ancestors are.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Shows or hides the object. Components of newly shown objects get onEnable (and awake the
  // first time); those of newly hidden ones get onDisable and lose their routines.
  void setActive(bool value);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // The scene the object lives in, or nullptr for a detached tree (a resource template).
  Scene* scene() const { return scene_; }

  GameObject* parent() const { return parent_; }
  // Moves the object under another parent (nullptr: the top level of its scene). With
  // `worldPositionStays` the world pose is kept, otherwise the local one.
  void setParent(GameObject* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  GameObject& child(std::size_t index) const { return *children_.at(index); }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);
  bool isChildOf(const GameObject& ancestor) const;

  // Creates a shown child.
  GameObject& addChild(std::string childName);
  // Adopts a detached tree as the last child; returns the adopted root.
  GameObject& adoptChild(std::unique_ptr<GameObject> child);

  // Walks a slash-separated path of names child by child from this object; hidden objects are
  // found too. An empty path is this object. nullptr when a name is missing.
  GameObject* find(std::string_view path) const;
  // The same, logging "object not found: <path> (from <name>)" when it is missing.
  GameObject* findOrWarn(std::string_view path) const;
  // Full path from the top of the tree, for messages and listings.
  std::string path() const;

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    attachComponent(std::move(component));
    return added;
  }
  // Adds a component made elsewhere (loading, copying).
  Component& attachComponent(std::unique_ptr<Component> component);

  // The first live component of kind T. Answers are remembered per kind until the component
  // list changes, so hot paths (layout, physics, cameras) pay for the search once.
  template <class T>
  T* getComponent() const {
    if (const ComponentLookup* known = rememberedLookup(typeid(T)))
      return static_cast<T*>(known->match);
    T* found = nullptr;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->isDestroyed()) {
        found = match;
        break;
      }
    }
    lookups_.push_back({&typeid(T), found});
    return found;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    collect<T>(found, false, true);
    return found;
  }
  // Searches this object and then its descendants, depth first; hidden ones only on request.
  template <class T>
  T* getComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (T* own = getComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->getComponentInChildren<T>(includeHidden)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeHidden = false) const {
    std::vector<T*> found;
    collect<T>(found, includeHidden, false);
    return found;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* at = this; at; at = at->parent_) {
      if (T* found = at->getComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  friend void destroy(GameObject&);
  friend void destroy(Component&);
  friend void freeDestroyed();
  friend std::unique_ptr<GameObject> cloneTree(const GameObject&, CloneMap&);

  struct ComponentLookup {
    const std::type_info* kind;
    void* match;  // the T* found, or null: absent kinds are asked for as often as present ones
  };
  const ComponentLookup* rememberedLookup(const std::type_info& kind) const;
  // Forgets remembered lookups: a component was added, destroyed or freed.
  void componentsChanged() const { lookups_.clear(); }

  template <class T>
  void collect(std::vector<T*>& found, bool includeHidden, bool ownOnly) const {
    if (!ownOnly && !includeHidden && !activeInHierarchy()) return;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->isDestroyed()) {
        found.push_back(match);
      }
    }
    if (ownOnly) return;
    for (const auto& child : children_) child->collect<T>(found, includeHidden, false);
  }

  // Brings every component of the subtree in line with the shown state (awake, onEnable,
  // onDisable); parents before children.
  void refreshSubtree();
  void setSceneRecursively(Scene* value);
  std::unique_ptr<GameObject> detachFromParent();
  void markDestroyed();
  void leaveSubtree();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool beingDestroyed_ = false;
  Transform transform_{*this};
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<ComponentLookup> lookups_;
};

// Destroys an object or component: hooks run (onDisable, onDestroy), it leaves the tree and every
// lookup at once, Refs to it read empty, and the memory is freed at the end of the frame.
void destroy(GameObject& object);
void destroy(Component& component);
// Frees what destroy() set aside (the Engine calls it at the end of each frame).
void freeDestroyed();

}  // namespace lh
