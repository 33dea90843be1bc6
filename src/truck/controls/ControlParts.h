#pragma once
// Small pieces the controls and the dashboard share: the button and lamp colours, finding the
// player's truck, showing and hiding optional objects, material colours and widget positions.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string_view>

#include "platform/render/RenderTypes.h"

namespace lh {
class AudioSource;
class GameObject;
class Scene;
class UiImage;
class VehicleController;
}  // namespace lh

namespace lh::truck {

// Cab buttons and dashboard lamps.
inline constexpr glm::vec4 kButtonActive{0.4f, 1.0f, 0.16078432f, 0.78431374f};
inline constexpr glm::vec4 kButtonInactive{1.0f, 1.0f, 1.0f, 0.78431374f};
inline constexpr glm::vec4 kButtonRefused{1.0f, 0.0f, 0.0f, 0.78431374f};
inline constexpr glm::vec4 kLampOn{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 kLampOff{1.0f, 1.0f, 1.0f, 1.0f};

// The truck the player drives: the first vehicle controller of the scene not driven by the
// computer (traffic cars carry controllers too). Null when there is none.
lh::VehicleController* findPlayerVehicle(const lh::Scene& scene);
// The object tagged "Trailer" when a trailer is coupled (IsTrailerContacted), else null.
lh::GameObject* coupledTrailer(const lh::Scene& scene);

// Shows or hides an object that may be missing.
void setShown(lh::GameObject* object, bool shown);
void setShown(lh::GameObject* root, std::string_view path, bool shown);
// The sound source at `path` under `root` (null when either is missing).
lh::AudioSource* soundAt(lh::GameObject* root, std::string_view path);
// Shows the source's object and plays it; stops it and hides the object.
void showAndPlay(lh::AudioSource* source);
void stopAndHide(lh::AudioSource* source);

void setColor(lh::UiImage* image, glm::vec4 color);

// Colour "_Color" of a material of the current renderer (white when there is none).
glm::vec4 materialColor(lh::MaterialHandle material);
void setMaterialColor(lh::MaterialHandle material, glm::vec4 color);

// A widget's local position as the UI lays it out (layout is brought up to date first, since
// a rect's local position is only written by the layout).
glm::vec3 widgetPosition(lh::GameObject& widget);
void widgetPosition(lh::GameObject& widget, glm::vec3 local);

// Moves `value` toward `target` by the fraction `t` (kept within 0 and 1) of the difference.
float approach(float value, float target, float t);

}  // namespace lh::truck
