/*
 * Writes a tree as text by walking it recursively, each call passing its own path down as the
 * prefix for its children; the root is not listed, so paths start at its children.
 */
#include "platform/content/SceneListing.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Layers.h"

#include <sstream>

namespace lh {
namespace {

void listInto(std::ostringstream& out, const GameObject& object, const std::string& prefix) {
  const std::string path = prefix.empty() ? object.name() : prefix + "/" + object.name();
  const std::string& layerName = layers::name(object.layer());
  // A layer without a name prints as its number. The shown state is the object's own flag, so a
  // child of a hidden parent can still say yes.
  out << path << "  tag=" << object.tag()
      << " layer=" << (layerName.empty() ? std::to_string(object.layer()) : layerName)
      << " shown=" << (object.activeSelf() ? "yes" : "no") << " [";
  bool first = true;
  for (const auto& component : object.components()) {
    // A component whose type is not registered prints as "?".
    const ComponentType* type = ComponentRegistry::instance().find(*component);
    out << (first ? "" : ", ") << (type ? type->name : std::string("?"));
    first = false;
  }
  out << "]\n";
  for (const auto& child : object.children()) listInto(out, *child, path);
}

}  // namespace

std::string listObjects(const GameObject& root) {
  std::ostringstream out;
  for (const auto& child : root.children()) listInto(out, *child, "");
  return out.str();
}

}  // namespace lh
