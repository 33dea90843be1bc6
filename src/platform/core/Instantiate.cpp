/*
 * Deep-copies a tree in two passes. cloneTree builds the objects and components and records each
 * original with its copy in a CloneMap; remapReferences then redirects reference fields, which has
 * to wait until the map is complete because a field may point at something copied later. The
 * result stays detached until an instantiate overload hands it to its new parent or scene.
 */
#include "platform/core/Instantiate.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <unordered_map>

namespace lh {

struct CloneMap {
  std::unordered_map<const Object*, Object*> copies;
  std::vector<Component*> copiedComponents;
};

std::unique_ptr<GameObject> cloneTree(const GameObject& original, CloneMap& map) {
  auto copy = std::make_unique<GameObject>(original.name_);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  copy->transform_.setLocalPosition(original.transform_.localPosition());
  copy->transform_.setLocalRotation(original.transform_.localRotation());
  copy->transform_.setLocalScale(original.transform_.localScale());
  map.copies[&original] = copy.get();
  for (const auto& component : original.components_) {
    // Objects and components already destroyed but not yet freed are left out of the copy.
    if (component->isDestroyed()) continue;
    const ComponentType* type = ComponentRegistry::instance().find(*component);
    // An unregistered type costs the copy only this component. It gets no map entry, so references
    // to it keep pointing at the original.
    if (!type) {
      log::error("cannot copy a component of " + original.path() + ": its type is not registered");
      continue;
    }
    std::unique_ptr<Component> componentCopy = type->copy(*component);
    componentCopy->owner_ = copy.get();
    componentCopy->enabled_ = component->enabled_;
    map.copies[component.get()] = componentCopy.get();
    map.copiedComponents.push_back(componentCopy.get());
    copy->components_.push_back(std::move(componentCopy));
  }
  // The component list was filled directly, so remembered lookups must be dropped by hand.
  copy->componentsChanged();
  for (const auto& child : original.children_) {
    if (child->isDestroyed()) continue;
    std::unique_ptr<GameObject> childCopy = cloneTree(*child, map);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

namespace {

void remapReferences(const CloneMap& map) {
  // A target without a map entry, null included, comes back unchanged.
  const auto mapped = [&map](Object* target) -> Object* {
    auto it = map.copies.find(target);
    return it == map.copies.end() ? target : it->second;
  };
  for (Component* component : map.copiedComponents) {
    // No null check is needed: copiedComponents holds only components copied through a registered
    // type.
    const ComponentType* type = ComponentRegistry::instance().find(*component);
    for (const FieldInfo& field : type->fields) {
      if (field.isReference) field.remap(*component, mapped);
    }
  }
}

std::unique_ptr<GameObject> cloneNamed(const GameObject& original) {
  std::unique_ptr<GameObject> copy = copyTree(original);
  copy->name(original.name() + "(Clone)");
  return copy;
}

}  // namespace

std::unique_ptr<GameObject> copyTree(const GameObject& original) {
  CloneMap map;
  std::unique_ptr<GameObject> copy = cloneTree(original, map);
  remapReferences(map);
  return copy;
}

GameObject& instantiate(const GameObject& original, GameObject& parent) {
  return parent.adoptChild(cloneNamed(original));
}

GameObject& instantiate(const GameObject& original, Scene& scene) {
  return scene.adopt(cloneNamed(original));
}

GameObject& instantiate(const GameObject& original, Scene& scene, glm::vec3 position,
                        const glm::quat& rotation, GameObject* parent) {
  std::unique_ptr<GameObject> copy = cloneNamed(original);
  // Place it in world space as if it already hung under its parent, then adopt it.
  GameObject& holder = parent ? *parent : scene.root();
  // The w of 1 makes the holder's translation count: under an unrotated, unscaled holder at (10,
  // 0, 0), world (12, 0, 0) becomes local (2, 0, 0). The copy keeps its local scale, so its world
  // size follows the holder.
  const glm::mat4 toParent = holder.transform().worldToLocalMatrix();
  copy->transform().setLocalPosition(glm::vec3(toParent * glm::vec4(position, 1)));
  copy->transform().setLocalRotation(glm::inverse(holder.transform().rotation()) * rotation);
  return holder.adoptChild(std::move(copy));
}

}  // namespace lh
