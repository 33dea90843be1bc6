/*
 * Builds trees of GameObjects from JSON entries and reports bad input as a ContentError carrying
 * the file and a slash-separated location. build checks an entry, has createFor make a new object
 * or copy a template, then lets applyObject fill it in, which calls back into build for the
 * children. Reference fields cannot be set on the way, since their targets may not exist yet, so
 * applyFields queues them in pending_. The caller must run resolveReferences once the tree is
 * complete, while the queued components are still alive.
 */
#include "platform/content/ObjectReader.h"

#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"

namespace lh {
namespace {

using nlohmann::json;

const char* kindOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::object:
      return "an object";
    case json::value_t::array:
      return "an array";
    case json::value_t::string:
      return "a text";
    case json::value_t::boolean:
      return "a boolean";
    // The integer, unsigned and floating-point types all end up here.
    default:
      return "a number";
  }
}

// "about" is accepted and then ignored by the reader, so an entry can carry a note.
bool isKnownEntryKey(const std::string& key) {
  static const char* known[] = {"name",      "tag",       "layer",      "shown",
                                "transform", "rect",      "components", "children",
                                "instance",  "overrides", "about"};
  for (const char* k : known) {
    if (key == k) return true;
  }
  return false;
}

// Real trees nest about eight levels; far deeper is a broken or hostile file, refused before
// building it (each level is a call here and in every later walk of the tree).
constexpr int maxEntryDepth = 32;

}  // namespace

ObjectReader::ObjectReader(std::string file, TemplateSource templates)
    : file_(std::move(file)), templates_(std::move(templates)) {}

// Always throws, and the callers depend on it: the lines after a failed check use the value as if
// the check had passed.
void ObjectReader::fail(const std::string& location, const std::string& problem) const {
  throw ContentError(file_, location, problem);
}

std::unique_ptr<GameObject> ObjectReader::build(const json& entry, const std::string& location) {
  if (!entry.is_object())
    fail(location, std::string("expected an object entry, found ") + kindOf(entry));
  // Unknown keys are refused so that a misspelt one is reported instead of silently having no
  // effect.
  for (const auto& [key, value] : entry.items()) {
    if (!isKnownEntryKey(key)) fail(location + "/" + key, "unknown entry key '" + key + "'");
  }
  // depth_ counts the entries already open, so the root sees 0, 32 nested entries pass and the
  // 33rd fails.
  if (depth_ >= maxEntryDepth)
    fail(location, "children nested deeper than " + std::to_string(maxEntryDepth) + " levels");
  // The destructor lowers the count on every way out, including a throw from a child, so one
  // failed entry does not use up depth for the next.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
  } nesting(depth_);
  // Overrides are applied inside createFor, before the entry's own keys, so where both set the
  // same thing on the instance's root the entry wins.
  std::unique_ptr<GameObject> object = createFor(entry, location);
  applyObject(*object, entry, location);
  return object;
}

GameObject& ObjectReader::buildInto(GameObject& parent, const json& entry,
                                    const std::string& location) {
  // The child is complete before the parent adopts it; if building it throws, this call has not
  // added anything to the parent.
  return parent.adoptChild(build(entry, location));
}

std::unique_ptr<GameObject> ObjectReader::createFor(const json& entry,
                                                    const std::string& location) {
  // Only a new object must have a name here. An instance can keep the one its template brings, and
  // applyObject checks a name given alongside it.
  if (!entry.contains("instance")) {
    if (!entry.contains("name") || !entry["name"].is_string()) {
      fail(location + "/name", "expected the object's name as a text");
    }
    return std::make_unique<GameObject>(entry["name"].get<std::string>());
  }
  const json& instance = entry["instance"];
  if (!instance.is_string()) fail(location + "/instance", "expected a resource path as a text");
  // Works on a copy, so the overrides and the entry's keys change this instance and not the
  // template's tree.
  std::unique_ptr<GameObject> copy = copyTree(templates_(instance.get<std::string>()));
  if (entry.contains("overrides"))
    applyOverrides(*copy, entry["overrides"], location + "/overrides");
  return copy;
}

// Touches only what the entry mentions; missing keys leave the object as it is. applyOverrides
// depends on this when it passes one key at a time.
void ObjectReader::applyObject(GameObject& object, const json& entry, const std::string& location) {
  if (entry.contains("name")) {
    if (!entry["name"].is_string()) fail(location + "/name", "expected a text");
    object.name(entry["name"].get<std::string>());
  }
  if (entry.contains("tag")) {
    if (!entry["tag"].is_string()) fail(location + "/tag", "expected a text");
    object.tag(entry["tag"].get<std::string>());
  }
  if (entry.contains("layer")) object.layer(layerOf(entry["layer"], location + "/layer"));
  if (entry.contains("shown")) {
    if (!entry["shown"].is_boolean()) fail(location + "/shown", "expected true or false");
    object.setActive(entry["shown"].get<bool>());
  }
  if (entry.contains("transform"))
    applyTransform(object, entry["transform"], location + "/transform");
  if (entry.contains("rect")) {
    const ComponentType* rect = ComponentRegistry::instance().find("RectTransform");
    if (!rect) fail(location + "/rect", "no RectTransform component is registered");
    // An instance may bring a RectTransform from its template. That one is updated in place, and a
    // new one is attached only when none is found.
    Component* existing = nullptr;
    for (const auto& component : object.components()) {
      if (ComponentRegistry::instance().find(*component) == rect) existing = component.get();
    }
    Component& target = existing ? *existing : object.attachComponent(rect->create());
    applyFields(target, *rect, entry["rect"], location + "/rect", false);
  }
  if (entry.contains("components"))
    addComponents(object, entry["components"], location + "/components");
  if (entry.contains("children")) {
    const json& children = entry["children"];
    if (!children.is_array()) fail(location + "/children", "expected an array of entries");
    // Children are added after those a template already has; they are not matched by name.
    for (std::size_t i = 0; i < children.size(); ++i) {
      buildInto(object, children[i], location + "/children/" + std::to_string(i));
    }
  }
}

void ObjectReader::applyTransform(GameObject& object, const json& transform,
                                  const std::string& location) {
  if (!transform.is_object())
    fail(location, "expected an object with position, rotation and scale");
  for (const auto& [key, value] : transform.items()) {
    const std::string at = location + "/" + key;
    // The conversions throw when a value has the wrong form, and the handler below adds the
    // location to their message.
    try {
      if (key == "position")
        object.transform().setLocalPosition(value.get<glm::vec3>());
      else if (key == "rotation")
        object.transform().setLocalRotation(value.get<glm::quat>());
      else if (key == "scale")
        object.transform().setLocalScale(value.get<glm::vec3>());
      else
        fail(at, "unknown transform key '" + key + "' (position, rotation or scale)");
    } catch (const ContentError&) {
      // The unknown-key failure is thrown inside this try and already has its location, so it
      // passes through without being wrapped a second time.
      throw;
    } catch (const std::exception& e) {
      fail(at, e.what());
    }
  }
}

void ObjectReader::addComponents(GameObject& object, const json& list,
                                 const std::string& location) {
  if (!list.is_array()) fail(location, "expected an array of components");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = location + "/" + std::to_string(i);
    const json& description = list[i];
    // The order matters: contains and the lookup are only reached once the description is known to
    // be an object.
    if (!description.is_object() || !description.contains("component") ||
        !description["component"].is_string()) {
      fail(at, "expected a component entry with its \"component\" type name");
    }
    const std::string typeName = description["component"].get<std::string>();
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) fail(at + "/component", "unknown component type '" + typeName + "'");
    // Always attaches a new component, even beside one of the same type. Changing a component that
    // an instance already has is the job of overrides.
    Component& component = object.attachComponent(type->create());
    applyFields(component, *type, description, at, true);
  }
}

void ObjectReader::applyFields(Component& component, const ComponentType& type, const json& fields,
                               const std::string& location, bool skipType) {
  if (!fields.is_object()) fail(location, "expected an object of field values");
  for (const auto& [key, value] : fields.items()) {
    const std::string at = location + "/" + key;
    // In a component list this key holds the type name and is not a field. Rects and overrides
    // pass false, so there it is looked up like any other field.
    if (skipType && key == "component") continue;
    // Handled before the field lookup, so it works for every component type without being declared
    // as a field.
    if (key == "enabled") {
      if (!value.is_boolean()) fail(at, "expected true or false");
      component.enabled(value.get<bool>());
      continue;
    }
    const FieldInfo* field = type.field(key);
    if (!field) fail(at, "unknown field '" + key + "' of " + type.name);
    if (field->isReference) {
      // Stores the address of the component and of the field's description, so both must outlive
      // the queue.
      PendingReference reference{&component, field, {}, at};
      const bool isList = field->type.ends_with("[]");
      // A plain reference takes one path as text, and a type ending in "[]" takes an array of
      // them. A null is accepted for both and queued with no paths, so the field is later assigned
      // an empty target list.
      if (value.is_string() && !isList) {
        reference.paths.push_back(value.get<std::string>());
      } else if (value.is_array() && isList) {
        for (const json& path : value) {
          if (!path.is_string()) fail(at, "expected object paths as texts");
          reference.paths.push_back(path.get<std::string>());
        }
      } else if (!value.is_null()) {
        fail(at, std::string("expected ") + (isList ? "a list of object paths" : "an object path") +
                     ", found " + kindOf(value));
      }
      pending_.push_back(std::move(reference));
      continue;
    }
    try {
      // write signals a value it cannot take by throwing; the message then names the expected
      // type, the kind found and the original cause.
      field->write(component, value);
    } catch (const std::exception& e) {
      fail(at,
           "expected a " + field->type + " value, found " + kindOf(value) + " (" + e.what() + ")");
    }
  }
}

void ObjectReader::applyOverrides(GameObject& root, const json& list, const std::string& location) {
  if (!list.is_array()) fail(location, "expected an array of overrides");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = location + "/" + std::to_string(i);
    const json& change = list[i];
    if (!change.is_object()) fail(at, "expected an override object");
    if (!change.contains("path") || !change["path"].is_string())
      fail(at + "/path", "expected the path of an object inside the resource as a text");
    const std::string path = change["path"].get<std::string>();
    // The search starts at the copied tree's root, so an override can only name objects from the
    // resource, not the children this entry adds later.
    GameObject* target = root.find(path);
    if (!target) fail(at + "/path", "no object '" + path + "' inside the instanced resource");
    for (const auto& [key, value] : change.items()) {
      if (key == "path") continue;
      if (key != "components") {
        // Wraps the single pair as a small entry, so an override goes through the same checks and
        // setters as a normal entry.
        applyObject(*target, json{{key, value}}, at);
        continue;
      }
      // Unlike the array in an entry, components here are an object keyed by type name, because
      // they select existing components and do not add any.
      if (!value.is_object())
        fail(at + "/components", "expected component types with field values");
      for (const auto& [typeName, fields] : value.items()) {
        const ComponentType* type = ComponentRegistry::instance().find(typeName);
        Component* component = nullptr;
        for (const auto& own : target->components()) {
          if (ComponentRegistry::instance().find(*own) == type) component = own.get();
        }
        // Both are tested because an unknown type name leaves type null, and a component without a
        // registry entry could compare equal to that.
        if (!type || !component) {
          fail(at + "/components/" + typeName, "the object has no " + typeName + " to override");
        }
        applyFields(*component, *type, fields, at + "/components/" + typeName, false);
      }
    }
  }
}

int ObjectReader::layerOf(const json& value, const std::string& location) const {
  if (value.is_number_integer()) {
    // Read as 64 bits and narrowed only after the range check; 4294967296 cut to 32 bits first
    // would pass as layer 0.
    const std::int64_t layer = value.get<std::int64_t>();
    if (layer < 0 || layer >= layers::count) fail(location, "expected a layer from 0 to 31");
    return int(layer);
  }
  if (value.is_string()) {
    const int layer = layers::index(value.get<std::string>());
    if (layer < 0) fail(location, "unknown layer '" + value.get<std::string>() + "'");
    return layer;
  }
  // Booleans, fractions, null and the rest end here; no return is needed because fail throws.
  fail(location, "expected a layer name or number");
}

// Paths are looked up from base, so it must be the object the file's paths are written against.
void ObjectReader::resolveReferences(const GameObject& base) {
  for (const PendingReference& reference : pending_) {
    std::vector<GameObject*> targets;
    for (const std::string& path : reference.paths) {
      GameObject* target = base.find(path);
      if (!target) fail(reference.location, "the path '" + path + "' leads to no object");
      targets.push_back(target);
    }
    // Assigns once per reference, after all its paths are found, so a bad path in a list leaves
    // that field unchanged.
    reference.field->assign(*reference.component, targets);
    // Finding the object is not enough for a component reference, since the object may lack the
    // wanted component. The field is read back after assigning, and a null first target reveals
    // this.
    if (reference.field->type == "component" && !targets.empty() &&
        reference.field->targets(*reference.component).front() == nullptr) {
      fail(reference.location,
           "the object '" + reference.paths.front() + "' has no such component");
    }
  }
  // Reached only when every reference was resolved, so a second call does not assign them again.
  pending_.clear();
}

}  // namespace lh
