#pragma once
// A registered field of a component in the running scene, written as a scripted session sets it
// ("field Assets/Weather WeatherKora rainMinute 0"): the same field description that loads the
// scene from its file, so a session can prepare a scene value without a code path of its own.
#include <optional>
#include <string>

namespace lh::app {

// Writes `value` (JSON text: 0.5, true, [1, 2, 3], "text") to the field of the component of type
// `component` on the object at `path`; false (and nothing written) when the object, component or
// field is missing or the value does not fit the field.
bool setSceneValue(const std::string& path, const std::string& component, const std::string& field,
                   const std::string& value);
// The field's value as JSON text ("0.5", "true"); empty when the object, component or field is
// missing.
std::optional<std::string> sceneValue(const std::string& path, const std::string& component,
                                      const std::string& field);

}  // namespace lh::app
