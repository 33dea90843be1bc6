#pragma once
// Small helpers the driving scene's controller uses on scene objects found by path. Every one of
// them tolerates a missing object: optional scene objects are tested for before use.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderTypes.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <string>

namespace lh {
class SkyCycle;
}

namespace lh::drive {

template <class T>
T* componentAt(const std::string& path) {
  lh::GameObject* object = lh::find(path);
  return object ? object->getComponent<T>() : nullptr;
}

// The text of the Text at `path`.
void setText(const std::string& path, const std::string& text);
// The fill amount of the image at `path`.
void setFill(const std::string& path, float amount);
// Shows or hides the object at `path`.
void setShown(const std::string& path, bool shown);
// Shows the guide arrow "Truck/Arrow" above the truck, following `follow` (its cab) and looking
// at `target` (the trailer to fetch, or its king pin).
void pointGuideArrow(lh::GameObject& target, lh::GameObject* follow);
// Places an object (and a physics body on it) at a world pose at once.
void teleport(lh::GameObject& object, glm::vec3 position, const glm::quat& rotation);
// The first shared material of the object's mesh renderer (null when there is none).
lh::MaterialHandle firstSharedMaterial(const lh::GameObject* object);
// Shows or hides the object at `path` under `root`.
void setShownAt(lh::GameObject* root, const std::string& path, bool shown);
// Hard shadows or none from the sky's sun light.
void setSunShadows(lh::SkyCycle* sky, bool on);
// The master volume of all sound (the saved "Audio" setting, 0..1).
void setMasterVolume(float volume);
// A quality set by its name ("QualityHigh", "QualityMedium", "QualityLow").
void applyQualitySet(const std::string& set);

}  // namespace lh::drive
