// The engine-start introduction of the driving scene: the camera waits beside the cab while the
// start button is shown, the dashboard slides in once the engine runs, and the camera flies to
// the driving position and hands over to the vehicle camera.
#include "drive/DrivingScene.h"
#include "drive/Init.h"
#include "drive/InitLinks.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAnimation.h"
#include "platform/vehicle/VehicleCamera.h"
#include "state/PrefsKeys.h"

#include <algorithm>

namespace lh::drive {

using lh::GameObject;
namespace math = lh::math;

namespace {

// The dashboard pieces that slide in after the engine start, with their delays in seconds.
struct ShowIn {
  const char* path;
  // Seconds from the button press, not from the piece before: StartEngine starts a separate
  // routine per entry, so the delays run side by side and the controls arrive after 2.3 s in
  // total.
  float delay;
};
// StartEngine compares the NavPercentage path as text to pick the ring held by the progress
// object, so that entry and the comparison must change together.
constexpr ShowIn dashboardShowIn[] = {
    {"UI/DashBoard/RPM", 1},
    {"UI/DashBoard/Nav", 1},
    {"UI/DashBoard/BottomBg", 1.3f},
    {"UI/DashBoard/Change Camera Button", 1.6f},
    {"UI/DashBoard/Headlights Button", 1.6f},
    {"UI/DashBoard/Tow Button", 1.6f},
    {"UI/DashBoard/Fuel", 1.6f},
    {"UI/DashBoard/TruckDamage", 1.6f},
    {"UI/DashBoard/NavPercentage", 1.6f},
    {"UI/NavMask/Masked", 1.6f},
    {"UI/Pause", 1.6f},
    {"UI/OtherButtons", 1.6f},
    {"UI/Controls", 2.3f},
};

// The pieces put out of sight while the engine is off (scaled to zero).
constexpr const char* hiddenUntilStart[] = {"UI/DashBoard/Change Camera Button",
                                            "UI/DashBoard/Headlights Button",
                                            "UI/DashBoard/Tow Button",
                                            "UI/DashBoard/Fuel",
                                            "UI/DashBoard/TruckDamage",
                                            "UI/Pause",
                                            "UI/OtherButtons",
                                            "UI/NavMask/Masked"};

void setAnchoredPosition(const std::string& path, glm::vec2 position) {
  if (auto* rect = componentAt<lh::RectTransform>(path)) rect->anchoredPosition = position;
}

// Leaves x as the scene has it, unlike setAnchoredPosition, which writes both coordinates. A
// missing piece is skipped.
void setAnchoredY(const std::string& path, float y) {
  if (auto* rect = componentAt<lh::RectTransform>(path)) rect->anchoredPosition.y = y;
}

void scaleToZero(GameObject* object) {
  if (object) object->transform().setLocalScale({0, 0, 0});
}

}  // namespace

// Sets the opening pose that introduction() then animates from. Without a truck there is nothing
// to aim at, so just the start button appears.
void Init::SetStartAnim() {
  setShown("UI/StartEngine", true);
  if (!truck) return;
  lh::Camera* camera = gameObject().getComponent<lh::Camera>();
  const glm::vec3 truckPosition = truck->transform().position();
  // The yaw is the truck's turned by 180 degrees, so a negative z in the offsets below lies ahead
  // of the truck and the camera faces it. A truck at yaw 30 gives -150.
  const glm::quat r = math::fromEuler(10, truck->transform().eulerAngles().y - 180, 0);
  transform().setPosition(truckPosition + r * glm::vec3(1, 3, -13));
  // Even odds choose the side, and either range keeps the goal at least 3 units off the truck's
  // centre line.
  const int x = lh::Random::value() > 0.5f ? lh::Random::range(-6, -3) : lh::Random::range(3, 6);
  const float y = lh::Random::range(-0.4f, 1.0f);
  // A fixed world point worked out once: introduction() drifts from 13 units ahead towards 4.5 and
  // does not recompute it if the truck moves.
  animateTo = truckPosition + r * glm::vec3(float(x), y, -4.5f);
  if (camera) camera->fieldOfView = 20;
  // Has to follow setPosition, since the aim depends on where the camera stands.
  if (GameObject* head = truck->find("Chassis/Head"))
    transform().lookAt(head->transform().position());

  // Far enough down that the tallest control (the arrows over the wheel) is out of sight too.
  setAnchoredPosition("UI/Controls", {0, -650});
  setAnchoredPosition("UI/DashBoard/BottomBg", {0, -350});
  setAnchoredY("UI/DashBoard/Nav", -350);
  setAnchoredY("UI/DashBoard/RPM", -350);
  for (const char* path : hiddenUntilStart) scaleToZero(lh::find(path));
  // The ring is reached through the reference that RouteProgress::restore() fills, so it is scaled
  // down here only if that has already run.
  if (progress.NavPercImage) scaleToZero(&progress.NavPercImage->gameObject());
}

void Init::StartEngine() {
  setShown("UI/StartEngine", false);
  for (const ShowIn& piece : dashboardShowIn) {
    GameObject* object = lh::find(piece.path);
    if (std::string(piece.path) == "UI/DashBoard/NavPercentage" && progress.NavPercImage)
      object = &progress.NavPercImage->gameObject();
    if (object) startRoutine(showAfter(object, piece.delay));
  }
  // The shake decides when the camera moves on: isEngineStarted is set at its end, not at the
  // button press.
  startRoutine(engineShake(), "engineShake");
}

lh::Routine Init::showAfter(lh::Ref<GameObject> piece, float seconds) {
  co_await lh::waitSeconds(seconds);
  // The piece may be destroyed during the wait, so the reference is tested again before use.
  if (!piece) co_return;
  if (auto* animation = piece->getComponent<lh::UiAnimation>()) {
    animation->play();
  } else {
    // A piece without its own clip simply appears.
    piece->transform().setLocalScale({1, 1, 1});
  }
}

// Shakes the cab for about a second, then sets isEngineStarted, which switches introduction() from
// drifting to flying. With no cab to shake the switch comes at once.
lh::Routine Init::engineShake() {
  lh::Ref<GameObject> head = truck ? truck->find("Chassis/Head") : nullptr;
  if (!head) {
    isEngineStarted = true;
    co_return;
  }
  const glm::quat initial = head->transform().localRotation();
  for (float elapsed = 0; elapsed < 1;) {
    elapsed += lh::Time::deltaTime();
    // Full strength for the first 0.75 s, then a straight fade to zero at 1 s. At 0.9 s, 4 * 0.9 -
    // 3 = 0.6, which leaves a damping of 0.4.
    const float damping = 1 - std::clamp(4 * elapsed - 3, 0.0f, 1.0f);
    if (!head) co_return;
    glm::vec3 angles = head->transform().localEulerAngles();
    // Up to 0.26 degrees either way, added to the angles left by the frame before, so the steps
    // accumulate and the cab wanders.
    angles.x += (2 * lh::Random::value() - 1) * 0.26f * damping;
    angles.y += (2 * lh::Random::value() - 1) * 0.26f * damping;
    head->transform().setLocalEulerAngles(angles);
    co_await lh::nextFrame();
  }
  // The random steps do not cancel out, so the rotation taken before the shake is put back
  // exactly.
  if (head) head->transform().setLocalRotation(initial);
  isEngineStarted = true;
}

// One frame's step of the camera, in two phases split by isEngineStarted. Once isCamActivated is
// set it leaves the camera alone.
void Init::introduction() {
  if (!truck) return;
  const float dt = lh::Time::deltaTime();
  lh::Camera* camera = gameObject().getComponent<lh::Camera>();
  if (!isEngineStarted) {
    // Covers a share of the remaining way, so the drift slows as it nears the goal: a 0.02 s frame
    // moves 1 percent of what is left.
    transform().setPosition(
        math::lerp(transform().position(), animateTo, std::clamp(dt * 0.5f, 0.0f, 1.0f)));
    if (GameObject* head = truck->find("Chassis/Head"))
      transform().lookAt(head->transform().position());
    if (camera)
      camera->fieldOfView = math::lerp(camera->fieldOfView, 100, std::clamp(dt, 0.0f, 1.0f));
  } else if (!isCamActivated) {
    flyToDrivingPosition(dt);
  }
}

void Init::flyToDrivingPosition(float dt) {
  lh::Camera* camera = gameObject().getComponent<lh::Camera>();
  // Recomputed from the truck's present yaw, so the flight still ends behind a truck that has
  // turned.
  const glm::quat driving = math::fromEuler(15, truck->transform().eulerAngles().y, 0);
  transform().setLocalRotation(math::slerp(transform().localRotation(), driving, dt * 4));
  // The growing t makes the flight start gently, because the position below moves by the share dt
  // * t. With t = 1 and a 0.02 s frame, t becomes 1.0098.
  t = math::lerp(t, 50, std::clamp(dt / 100, 0.0f, 1.0f));
  const float d = isTrailer ? -InitLinks::current().orbitFollowDistance.orElse(10.0f) : -10.0f;
  // The offset uses the camera's own rotation, just turned above, so the target swings round the
  // truck as the view turns. Turning after this would lag a frame.
  const glm::vec3 target =
      truck->transform().position() + transform().rotation() * glm::vec3(0, 1.2f, d);
  transform().setPosition(
      math::slerp(transform().position(), target, std::clamp(dt * t, 0.0f, 1.0f)));
  if (!camera) return;
  camera->fieldOfView = math::lerp(camera->fieldOfView, 60, std::clamp(dt * 1.8f, 0.0f, 1.0f));
  // The field of view times the handover. It nears 60 without landing on it, hence the margin and
  // the snap below. A view already under 60.1 hands over on the first frame; the one-second shake
  // normally widens it from 20 to about 70 first.
  if (camera->fieldOfView >= 60.1f) return;
  camera->fieldOfView = 60;
  handOverCamera();
  isCamActivated = true;
  // The flag is stored once the warning has been shown, so later drives skip it.
  if (state::PlainKeys::WarningShown.get() == 0) {
    setShown("UI/Warn", true);
    state::PlainKeys::WarningShown.set(1);
  }
}

}  // namespace lh::drive
