#pragma once
// Copies of objects and resource trees. A copy deep-copies the tree and its components (through
// the ComponentRegistry); references that point inside the copied tree are pointed at the copies,
// references to anything outside stay as they were.
#include "platform/core/GameObject.h"

#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace lh {

class Scene;

// A detached copy with the original's names (no "(Clone)"): content loading builds on it.
std::unique_ptr<GameObject> copyTree(const GameObject& original);

// A shown copy named `name + "(Clone)"` under `parent` (in the parent's scene). Its components
// get awake and onEnable at once when the copy is shown, and start before their first update.
GameObject& instantiate(const GameObject& original, GameObject& parent);
// The same at the top level of `scene`.
GameObject& instantiate(const GameObject& original, Scene& scene);
// The same, placed at a world pose before its components wake up.
GameObject& instantiate(const GameObject& original, Scene& scene, glm::vec3 position,
                        const glm::quat& rotation, GameObject* parent = nullptr);

}  // namespace lh
