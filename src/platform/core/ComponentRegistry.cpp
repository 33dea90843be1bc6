/*
 * Keeps the process-wide list of component descriptions and builds components from them.
 * Registration passes through slot, which pairs each name with exactly one C++ type; lookups,
 * copying and loading by name then work from the stored entries. Each entry has its own heap
 * allocation, so pointers handed out stay valid as the list grows.
 */
#include "platform/core/ComponentRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace lh {

const FieldInfo* ComponentType::field(std::string_view fieldName) const {
  for (const FieldInfo& info : fields) {
    if (info.name == fieldName) return &info;
  }
  return nullptr;
}

// The original must be of exactly this type, since the field copiers cast without checking. The
// result has no owner yet, and its references still name the original's targets until remapped.
std::unique_ptr<Component> ComponentType::copy(const Component& original) const {
  std::unique_ptr<Component> copied = create();
  for (const FieldInfo& info : fields) info.copy(*copied, original);
  return copied;
}

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

// Registering "Light" twice for one class returns the same entry; a clash throws before anything
// is added.
ComponentType& ComponentRegistry::slot(const std::string& name, std::type_index type) {
  for (auto& existing : types_) {
    if (existing->name == name && existing->type == type) return *existing;
    if (existing->name == name) {
      throw std::invalid_argument("component name \"" + name + "\" is already taken by " +
                                  existing->type.name());
    }
    if (existing->type == type) {
      throw std::invalid_argument("component \"" + name + "\" is already registered as \"" +
                                  existing->name + "\"");
    }
  }
  auto added = std::make_unique<ComponentType>();
  added->name = name;
  added->type = type;
  types_.push_back(std::move(added));
  return *types_.back();
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  for (const auto& type : types_) {
    if (type->name == name) return type.get();
  }
  return nullptr;
}

const ComponentType* ComponentRegistry::find(const Component& component) const {
  // typeid yields the dynamic type, so an unregistered subclass of a registered class finds
  // nothing.
  const std::type_index wanted = typeid(component);
  for (const auto& type : types_) {
    if (type->type == wanted) return type.get();
  }
  return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::types() const {
  std::vector<const ComponentType*> all;
  for (const auto& type : types_) all.push_back(type.get());
  std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return all;
}

Component* addRegisteredComponent(GameObject& object, const std::string& type,
                                  const nlohmann::json& fields) {
  const ComponentType* described = ComponentRegistry::instance().find(type);
  if (!described) return nullptr;
  std::unique_ptr<Component> component = described->create();
  for (const auto& [name, value] : fields.items()) {
    // Unknown names and reference fields, which have no write, are skipped.
    if (const FieldInfo* info = described->field(name); info && info->write)
      info->write(*component, value);
  }
  // Attached last, so a throwing write leaves the object untouched and the lifecycle refresh sees
  // loaded values.
  return &object.attachComponent(std::move(component));
}

}  // namespace lh
