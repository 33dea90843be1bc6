#pragma once
// Resources by the game's paths ("Truck/Renault", "ParkSpot"): files under
// <assets>/resources/<path>.json, each one entry. A resource is loaded once into a detached
// template tree that copies are made from; the template is kept while anyone holds it.
#include "platform/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

namespace lh::resources {

// The template of a resource, loading it on first use. Throws ContentError when the file is
// missing or broken.
std::shared_ptr<const GameObject> require(const std::string& path);
// The same, but a missing or broken resource is logged and gives nullptr: the game goes on.
std::shared_ptr<const GameObject> load(const std::string& path);
bool exists(const std::string& path);

// A shown copy of the resource in the running scene ("<name>(Clone)"), or nullptr when it
// cannot be loaded.
GameObject* instantiate(const std::string& path, GameObject* parent = nullptr);
GameObject* instantiate(const std::string& path, glm::vec3 position, const glm::quat& rotation,
                        GameObject* parent = nullptr);

// Drops the templates nobody holds any more.
void releaseUnused();
// Number of templates held in memory.
std::size_t loadedCount();

}  // namespace lh::resources
