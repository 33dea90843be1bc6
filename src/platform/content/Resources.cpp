/*
 * Reads resource files into detached template trees, caches them by path and copies them into the
 * scene. Requests go through require, which answers from the cache or has read build the tree. The
 * reader gets a callback into require, so an instanced resource is loaded and cached while the one
 * that uses it is still being built. One static cache holds the finished templates and the paths
 * being read.
 */
#include "platform/content/Resources.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ObjectReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace lh::resources {
namespace {

struct Cache {
  std::map<std::string, std::shared_ptr<const GameObject>> templates;
  std::vector<std::string> loading;  // resources being read now, to catch instance cycles
};

Cache& cache() {
  static Cache instance;
  return instance;
}

std::string fileOf(const std::string& path) {
  return paths::assetsFolder() + "/resources/" + path + ".json";
}

std::shared_ptr<const GameObject> read(const std::string& path) {
  Cache& state = cache();
  const std::string file = fileOf(path);
  // Only finished templates reach the cache, so a cycle would recurse without end. With A
  // instancing B and B instancing A, loading holds A, B when A is asked for again, and this
  // throws.
  if (std::find(state.loading.begin(), state.loading.end(), path) != state.loading.end()) {
    throw ContentError(file, "/instance", "the resource '" + path + "' instances itself");
  }
  state.loading.push_back(path);
  try {
    const nlohmann::json entry = content::readJson(file);
    // The returned reference outlives the temporary pointer because require has stored another one
    // in the cache.
    ObjectReader reader(
        file, [](const std::string& other) -> const GameObject& { return *require(other); });
    std::shared_ptr<GameObject> root = reader.build(entry, "");
    reader.resolveReferences(*root);
    state.loading.pop_back();
    return root;
  } catch (...) {
    // The path must come off on failure too, or the next attempt would be reported as a cycle.
    state.loading.pop_back();
    throw;
  }
}

}  // namespace

std::shared_ptr<const GameObject> require(const std::string& path) {
  auto& templates = cache().templates;
  if (auto it = templates.find(path); it != templates.end()) return it->second;
  std::shared_ptr<const GameObject> loaded = read(path);
  // Stored only once read has succeeded, so a failed resource is read again on the next request.
  templates[path] = loaded;
  return loaded;
}

std::shared_ptr<const GameObject> load(const std::string& path) {
  try {
    return require(path);
  } catch (const std::exception& e) {
    log::error(std::string("resource '") + path + "' not loaded: " + e.what());
    return nullptr;
  }
}

bool exists(const std::string& path) { return std::filesystem::is_regular_file(fileOf(path)); }

GameObject* instantiate(const std::string& path, GameObject* parent) {
  std::shared_ptr<const GameObject> original = load(path);
  if (!original) return nullptr;
  return parent ? &lh::instantiate(*original, *parent)
                : &lh::instantiate(*original, Engine::instance().scene());
}

GameObject* instantiate(const std::string& path, glm::vec3 position, const glm::quat& rotation,
                        GameObject* parent) {
  std::shared_ptr<const GameObject> original = load(path);
  if (!original) return nullptr;
  return &lh::instantiate(*original, Engine::instance().scene(), position, rotation, parent);
}

void releaseUnused() {
  auto& templates = cache().templates;
  // A count of 1 means the cache's own pointer is the only one left.
  std::erase_if(templates, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t loadedCount() { return cache().templates.size(); }

}  // namespace lh::resources
