/*
 * Translates SDL's event queue into calls on Input, Screen and the Engine. The constructor opens
 * accelerometers, starts listening to the page and registers with the Engine; the destructor
 * undoes this. Each beginFrame first ages the old input and then drains the queue through handle,
 * which converts coordinates and units on the way. Lifecycle events from several sources meet in
 * pause and quit, which filter out repeats before telling the Engine.
 */
#include "platform/input/SdlEvents.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/PageEvents.h"

#include <SDL.h>

#include <vector>

namespace lh {
namespace {

constexpr float standardGravity = 9.80665f;

// An axis without a counterpart maps to Count, which Input::axisChange ignores.
ControllerAxis axisOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return ControllerAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return ControllerAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return ControllerAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return ControllerAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return ControllerAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return ControllerAxis::RightTrigger;
    default:
      return ControllerAxis::Count;
  }
}

}  // namespace

// Owns the open SDL handles as raw pointers; the destructor closes them.
struct SdlEvents::Devices {
  std::vector<SDL_GameController*> controllers;
  std::vector<SDL_Sensor*> sensors;
};

SdlEvents::SdlEvents() : devices_(std::make_unique<Devices>()) {
  // A failure here is logged and construction goes on, so the other input still works without
  // these devices.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    log::warning(std::string("controllers and sensors not available: ") + SDL_GetError());
  }
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    // Accelerometers are the one sensor type opened, which is why the sensor event below is read
    // as acceleration without checking its type.
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* sensor = SDL_SensorOpen(i)) devices_->sensors.push_back(sensor);
  }
  // In a browser the tilt and the page's hiding come from the page, not from SDL.
  listenToPage([this](bool hidden) { pause(hidden); });
  Engine::instance().addSystem(*this);
}

SdlEvents::~SdlEvents() {
  // The page callback captures this object, so it is removed before anything else is torn down.
  stopListeningToPage();
  Engine::instance().removeSystem(*this);
  for (SDL_GameController* controller : devices_->controllers) SDL_GameControllerClose(controller);
  for (SDL_Sensor* sensor : devices_->sensors) SDL_SensorClose(sensor);
}

void SdlEvents::beginFrame() {
  // This has to come before polling: it clears the pressed and released flags, and would wipe out
  // the events of the new frame if it ran afterwards.
  Input::beginFrame();
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
}

glm::vec2 SdlEvents::toScreen(int x, int y) const {
  // SDL reports window units from the top left; the game wants drawable pixels from the bottom.
  float scaleX = 1, scaleY = 1;
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    // Guards the divisions; without a usable window the scale stays 1. For an 800x600 window with
    // a 1600x1200 drawable and a matching Screen, y = 100 becomes 1200 - 100 * 2 = 1000.
    if (w > 0 && h > 0) {
      scaleX = float(pw) / float(w);
      scaleY = float(ph) / float(h);
    }
  }
  return {float(x) * scaleX, float(Screen::height()) - float(y) * scaleY};
}

void SdlEvents::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        Input::mouseMove(toScreen(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; the real touch events below serve them.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      // The position is updated before the button, because an emulated touch begins or ends at the
      // stored mouse position.
      Input::mouseMove(toScreen(event.button.x, event.button.y));
      Input::mouseButtonChange(event.button.button == SDL_BUTTON_LEFT    ? 0
                               : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                         : 2,
                               event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEWHEEL:
      Input::scroll(event.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions from the top left: y = 0.25 on a screen 1000
      // pixels high becomes 750.
      const glm::vec2 at{event.tfinger.x * float(Screen::width()),
                         (1 - event.tfinger.y) * float(Screen::height())};
      // Finger ids above the mouse's touch 0.
      const int finger = int(event.tfinger.fingerId % 1000) + 1;
      if (event.type == SDL_FINGERDOWN)
        Input::touchDown(finger, at);
      else if (event.type == SDL_FINGERMOTION)
        Input::touchMove(finger, at);
      else
        Input::touchUp(finger, at);
      // After the first finger event the mouse no longer produces touches.
      Input::mouseActsAsTouch(false);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!event.key.repeat)
        Input::keyChange(SDL_GetKeyName(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // SDL also sends this event for controllers already connected at startup, so the constructor
      // needn't search for them.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
        devices_->controllers.push_back(controller);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // The lowest raw value, -32768, lands just below -1, and axisChange clamps it.
      Input::axisChange(axisOf(event.caxis.axis), float(event.caxis.value) / 32767.0f);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = SDL_GameControllerGetStringForButton(
              SDL_GameControllerButton(event.cbutton.button))) {
        Input::controllerButtonChange(name, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_SENSORUPDATE:
      Input::accelerometer(
          glm::vec3(event.sensor.data[0], event.sensor.data[1], event.sensor.data[2]) /
          standardGravity);
      break;
    case SDL_WINDOWEVENT:
      handleWindow(event.window);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      pause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      pause(false);
      break;
    case SDL_APP_TERMINATING:
    case SDL_QUIT:
      quit();
      break;
    default:
      break;
  }
}

void SdlEvents::handleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      if (SDL_Window* window = SDL_GetWindowFromID(event.windowID)) {
        int width = 0, height = 0;
        // Asks for the drawable size because the event's own numbers are in window units, which
        // differ on high-density displays.
        SDL_GL_GetDrawableSize(window, &width, &height);
        Screen::size(width, height);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      pause(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      pause(false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quit();
      break;
    default:
      break;
  }
}

void SdlEvents::pause(bool paused) {
  // Losing focus and entering the background can both report the same pause, and the Engine hears
  // of it once. The flag is set before the call, so a nested report of the same state returns
  // here.
  if (paused == paused_) return;
  paused_ = paused;
  Engine::instance().applicationPause(paused);
}

void SdlEvents::quit() {
  // Closing the last window can bring both a close event and SDL_QUIT; the second stops here, so
  // applicationQuit runs once, ahead of the request to stop.
  if (quit_) return;
  quit_ = true;
  Engine::instance().applicationQuit();
  Engine::instance().requestQuit();
}

}  // namespace lh
