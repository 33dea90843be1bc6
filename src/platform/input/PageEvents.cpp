#include "platform/input/PageEvents.h"

#include "platform/input/Input.h"

#include <glm/trigonometric.hpp>

#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace lh {

glm::vec3 gravityFromOrientation(float beta, float gamma, float screenAngle) {
  // The page's angles rotate the phone from flat (z up) about its x axis by beta, then its y
  // axis by gamma; gravity (0, 0, -1) seen from the phone is that rotation undone.
  const float b = glm::radians(beta), g = glm::radians(gamma);
  const glm::vec3 phone(std::sin(g) * std::cos(b), -std::sin(b), -std::cos(g) * std::cos(b));
  // A turned screen turns its axes the other way round against the phone's.
  const float a = glm::radians(screenAngle);
  return {phone.x * std::cos(a) - phone.y * std::sin(a),
          phone.x * std::sin(a) + phone.y * std::cos(a), phone.z};
}

#ifdef __EMSCRIPTEN__

namespace {

std::function<void(bool)>& hiddenListener() {
  static std::function<void(bool)> listener;
  return listener;
}

// clang-format off
EM_JS(int, screenRotation, (), {
  if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
  return typeof window.orientation === "number" ? window.orientation : 0;
});
// clang-format on

EM_BOOL orientationChanged(int, const EmscriptenDeviceOrientationEvent* event, void*) {
  // A desktop browser without the sensor sends one event with no angles: keep the emulation.
  if (event->beta == 0 && event->gamma == 0 && event->alpha == 0) return EM_FALSE;
  Input::accelerometer(
      gravityFromOrientation(float(event->beta), float(event->gamma), float(screenRotation())));
  return EM_FALSE;
}

// Inside the event: a hidden page may be closed or frozen before another frame runs, so the
// drive is saved now.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (hiddenListener()) hiddenListener()(event->hidden != 0);
  return EM_FALSE;
}

}  // namespace

void listenToPage(std::function<void(bool hidden)> hidden) {
  hiddenListener() = std::move(hidden);
  emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, orientationChanged);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
}

void stopListeningToPage() {
  emscripten_set_deviceorientation_callback(nullptr, EM_FALSE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  hiddenListener() = nullptr;
}

#else

void listenToPage(std::function<void(bool)>) {}
void stopListeningToPage() {}

#endif

}  // namespace lh
