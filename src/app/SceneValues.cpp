/*
 * Reads and writes one component field of the running scene, named by object path, component type
 * and field name, with values as JSON text. Both functions resolve the names through targetOf and
 * then use the field's registered read or write.
 */
#include "app/SceneValues.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace lh::app {

namespace {

struct Target {
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
};

// The component of that registered type on the object at the path, and its value field.
Target targetOf(const std::string& path, const std::string& component, const std::string& field) {
  const ComponentRegistry& registry = ComponentRegistry::instance();
  const ComponentType* type = registry.find(component);
  const FieldInfo* info = type ? type->field(field) : nullptr;
  GameObject* object = Engine::instance().scene().find(path);
  // A field needs both directions here: one that can only be read or only be written counts as
  // missing. Leaving here also guarantees that type is not null in the comparison below.
  if (!info || !info->write || !info->read || !object) return {};
  for (const auto& candidate : object->components()) {
    if (!candidate->isDestroyed() && registry.find(*candidate) == type)
      return {candidate.get(), info};
  }
  return {};
}

}  // namespace

bool setSceneValue(const std::string& path, const std::string& component, const std::string& field,
                   const std::string& value) {
  const Target target = targetOf(path, component, field);
  if (!target.component) return false;
  try {
    // parse throws on text that is not JSON: a bare word needs its quotes, while 0.5 and true do
    // not.
    target.field->write(*target.component, nlohmann::json::parse(value));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::optional<std::string> sceneValue(const std::string& path, const std::string& component,
                                      const std::string& field) {
  const Target target = targetOf(path, component, field);
  if (!target.component) return std::nullopt;
  return target.field->read(*target.component).dump();
}

}  // namespace lh::app
