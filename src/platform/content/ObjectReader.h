#pragma once
// Builds object trees from content entries. An entry:
//   { "name": "Lamp", "tag": "Player", "layer": "Vehicle" | 8, "shown": true,
//     "transform": { "position": [x,y,z], "rotation": [x,y,z] | [x,y,z,w], "scale": [x,y,z] },
//     "rect": { ...RectTransform fields... },
//     "components": [ { "component": "Light", "enabled": true, "<field>": <value>, ... } ],
//     "children": [ <entries> ],
//     "instance": "Truck/Wheel",                      // copy of a resource instead of a new object
//     "overrides": [ { "path": "Rim", "shown": false, "components": { "MeshRenderer": {...} } } ] }
// A field that names an object holds a path (or a list of paths), resolved once the whole tree of
// the file is built: from the resource's root in a resource file, from the scene's top in a scene.
#include "platform/content/ContentError.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lh {

class ObjectReader {
 public:
  // Gives the template of a resource that an entry instances (throws ContentError when missing).
  using TemplateSource = std::function<const GameObject&(const std::string& path)>;

  ObjectReader(std::string file, TemplateSource templates);

  // Builds one entry (and its subtree) as a detached tree.
  std::unique_ptr<GameObject> build(const nlohmann::json& entry, const std::string& location);
  // Builds one entry under `parent`.
  GameObject& buildInto(GameObject& parent, const nlohmann::json& entry,
                        const std::string& location);

  // Resolves every object path met so far against `base` (throws on a path that leads nowhere).
  void resolveReferences(const GameObject& base);

 private:
  struct PendingReference {
    Component* component;
    const FieldInfo* field;
    std::vector<std::string> paths;
    std::string location;
  };

  std::unique_ptr<GameObject> createFor(const nlohmann::json& entry, const std::string& location);
  void applyObject(GameObject& object, const nlohmann::json& entry, const std::string& location);
  void applyTransform(GameObject& object, const nlohmann::json& transform,
                      const std::string& location);
  void addComponents(GameObject& object, const nlohmann::json& list, const std::string& location);
  void applyFields(Component& component, const ComponentType& type, const nlohmann::json& fields,
                   const std::string& location, bool skipType);
  void applyOverrides(GameObject& root, const nlohmann::json& list, const std::string& location);
  int layerOf(const nlohmann::json& value, const std::string& location) const;
  [[noreturn]] void fail(const std::string& location, const std::string& problem) const;

  std::string file_;
  TemplateSource templates_;
  std::vector<PendingReference> pending_;
  int depth_ = 0;  // entries being built, this one included
};

}  // namespace lh
