#include "menus/WelcomeInit.h"

#include "drive/DrivingScene.h"
#include "drive/TruckUpgrades.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/SpinAnimator.h"
#include "platform/core/Time.h"
#include "platform/math/Angles.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"
#include "truck/damage/TruckDamage.h"

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace lh::menus {
namespace {

using state::Prefs;

// The starting paint of every truck, written on the first start.
struct StartingPaint {
  const char* truck;
  const char* colour;
};
constexpr StartingPaint kStartingPaints[] = {
    {"Renault", "Yellow"}, {"Daf", "Orange"},    {"Iveco", "Red"},   {"Volvo", "Red"},
    {"Ford", "Green"},     {"Mercedes", "Grey"}, {"Scania", "Blue"},
};

// Rows of the UI above and below the backdrop, in pixels of the screen.
constexpr int kUiRows = 240;

template <class T>
void destroyAll(lh::GameObject& root) {
  for (T* component : root.getComponentsInChildren<T>(true)) lh::destroy(*component);
}

void destroyAt(lh::GameObject& root, const char* path) {
  if (lh::GameObject* part = root.find(path)) lh::destroy(*part);
}

WelcomeInit*& running() {
  static WelcomeInit* controller = nullptr;
  return controller;
}

// A copy of a resource that no component hears of until it is stripped: made under a hidden
// holder, so the vehicle parts never wake in a scene without a road or a dashboard.
lh::GameObject* displayCopy(const std::string& resource, lh::GameObject& parent) {
  const std::shared_ptr<const lh::GameObject> model = lh::resources::require(resource);
  lh::GameObject& holder = parent.addChild("Staging");
  holder.setActive(false);
  lh::GameObject& copy = lh::instantiate(*model, holder);
  stripToDisplay(copy);
  copy.setParent(&parent, false);
  lh::destroy(holder);
  return &copy;
}

}  // namespace

void stripToDisplay(lh::GameObject& vehicle) {
  for (const char* part : {"Wheel Colliders", "PlayerTraffic", "Chassis/Head/Interior", "Sounds",
                           "All Contact Particles", "All Audio Sources"})
    destroyAt(vehicle, part);
  destroyAll<lh::VehicleController>(vehicle);
  destroyAll<lh::VehicleTrailer>(vehicle);
  destroyAll<truck::TruckDamage>(vehicle);
  destroyAll<lh::ConfigurableJoint>(vehicle);
  destroyAll<lh::Rigidbody>(vehicle);
  // Scenery collides with nothing: a collider without its body would stand in the world still.
  destroyAll<lh::Collider>(vehicle);
  destroyAll<lh::AudioSource>(vehicle);
}

void spinWheels(lh::GameObject* wheels, const std::vector<std::string>& names,
                float degreesPerSecond) {
  if (!wheels) return;
  for (const auto& wheel : wheels->children()) {
    if (std::find(names.begin(), names.end(), wheel->name()) == names.end()) continue;
    auto& spinner = wheel->addComponent<lh::SpinAnimator>();
    // The wheel models turn about their axle, x; a wheel yawed round to face out still rolls
    // the same way as the others.
    const float facing = std::cos(glm::radians(wheel->transform().localEulerAngles().y));
    spinner.degreesPerSecond = facing < 0 ? -degreesPerSecond : degreesPerSecond;
  }
}

WelcomeInit* WelcomeInit::current() { return running(); }

void WelcomeInit::awake() {
  running() = this;
  drive::setMasterVolume(Prefs::Audio());
  createTruck();
  createTrailer();
  if (state::PlainKeys::ScreenWidth.get() == 0) recordFirstStart();
  // The native size at full resolution: a drive may have lowered it.
  if (lh::RenderSystem* system = lh::RenderSystem::current()) system->renderer().setRenderScale(1);
  sizeBackdrop();
  showProfile();
  if (auto* camera = gameObject().getComponent<lh::Camera>()) {
    camera->enabled(false);
    camera->enabled(true);
    camera->render();
  }
  lh::Time::timeScale(1);
  lh::Time::fixedDeltaTime(lh::VehicleSettings::current().fixedTimeStep);
  try {
    SetUpgrade();
  } catch (const std::exception& e) {
    lh::log::warning(std::string("the display truck keeps its plain paint: ") + e.what());
  }
  showSigning();
  showDriveTime();
  listenToViewToggle();
}

// The backdrop shows the hour the drive was left at (noon on a fresh start).
void WelcomeInit::showDriveTime() {
  auto* sky = drive::componentAt<lh::SkyCycle>("Sky Dome");
  if (!sky) return;
  std::int64_t ticks = Prefs::Time();
  if (ticks == 0) {
    const lh::clock::DateTime today = lh::clock::now();
    ticks = lh::clock::toTicks({today.year, today.month, today.day, 12, 0, 0});
  }
  sky->ticks(ticks);
  sky->recompute();
}

void WelcomeInit::listenToViewToggle() {
  for (const char* path : {"UI/LeaderBoard/Show/Me", "UI/LeaderBoard/Show/Top"}) {
    if (auto* toggle = drive::componentAt<lh::Toggle>(path))
      toggle->onValueChanged.addListener(*this, [this](bool) { ChangeLeaderBoard(""); });
  }
}

void WelcomeInit::onDestroy() {
  if (running() == this) running() = nullptr;
  if (lh::RenderSystem* system = lh::RenderSystem::current(); system && !rt.isNull())
    system->renderer().destroyTexture(rt);
}

void WelcomeInit::createTruck() {
  lh::GameObject* bg = lh::find("Bg");
  if (!bg) return;
  const std::string name = Prefs::CurrentTruck();
  const std::string resource =
      lh::resources::exists("Truck/" + name) ? "Truck/" + name : std::string("Truck/Renault");
  lh::GameObject* copy = displayCopy(resource, *bg);
  copy->name(name);
  truck = copy;
  spinWheels(copy->find("Wheel Models"), {"FL", "RL"}, spin);
}

void WelcomeInit::createTrailer() {
  lh::GameObject* bg = lh::find("Bg");
  if (!bg || !truck) return;
  const std::string name = Prefs::Job::Name().empty() ? "Container" : Prefs::Job::Name();
  const std::string resource = lh::resources::exists("Trailer/" + name)
                                   ? "Trailer/" + name
                                   : std::string("Trailer/Container");
  lh::GameObject* copy = displayCopy(resource, *bg);
  trailer = copy;
  const lh::GameObject* hitch = truck->find("Static/ConnectPoint");
  const lh::GameObject* kingPin = copy->find("Static/ConnectPoint");
  if (hitch && kingPin) {
    const glm::vec3 c = kingPin->transform().localPosition();
    const float yaw = copy->transform().eulerAngles().y - 180.0f;
    const glm::vec3 back = lh::math::fromEuler(0, yaw, 0) * glm::vec3(0, std::abs(c.y), c.z);
    copy->transform().setPosition(hitch->transform().position() + back);
    const glm::vec3 local = copy->transform().localPosition();
    copy->transform().setLocalPosition({0, 0, local.z});
  }
  // The trailers' wheels of the side the camera sees.
  spinWheels(copy->find("Wheel Models"), {"L1", "L2", "L3", "LF", "LM", "LR"}, spin);
}

void WelcomeInit::recordFirstStart() {
  Prefs::Transaction firstStart;
  state::PlainKeys::ScreenWidth.set(lh::Screen::width());
  state::PlainKeys::ScreenHeight.set(lh::Screen::height());
  const std::string driven = Prefs::CurrentTruck();
  for (const StartingPaint& paint : kStartingPaints) {
    Prefs::CurrentTruck(paint.truck);
    Prefs::TruckTopColor(paint.colour);
    Prefs::TruckBottomColor(paint.colour);
  }
  Prefs::CurrentTruck(driven);
}

// Half the resolution of the backdrop's place on screen: the screen's width by its height less
// the header and the bottom bar (240 pixels on the 1080-row screens the layout is made for).
namespace {

glm::ivec2 backdropPixels() {
  glm::vec2 size(lh::Screen::width(), lh::Screen::height() - kUiRows);
  auto* backdrop = drive::componentAt<lh::RectTransform>("UI/Backdrop");
  if (lh::UiSystem* ui = lh::UiSystem::current(); ui && backdrop) {
    ui->layout();
    const std::array<glm::vec2, 4> corners = backdrop->screenCorners();
    if (backdrop->laidOut()) size = corners[2] - corners[0];
  }
  return glm::max(glm::ivec2(size * 0.5f), glm::ivec2(1));
}

}  // namespace

void WelcomeInit::sizeBackdrop() {
  lh::RenderSystem* system = lh::RenderSystem::current();
  auto* camera = gameObject().getComponent<lh::Camera>();
  if (!system || !camera) return;
  lh::TextureDesc desc;
  desc.kind = lh::TextureKind::RenderTarget;
  const glm::ivec2 pixels = backdropPixels();
  desc.width = pixels.x;
  desc.height = pixels.y;
  desc.mipmaps = false;
  rt = system->renderer().createTexture(desc);
  camera->targetTexture = rt;
  if (auto* backdrop = drive::componentAt<lh::RawImage>("UI/Backdrop")) backdrop->texture = rt;
}

void WelcomeInit::showProfile() {
  drive::setText("UI/Header/Profile/Name", Prefs::Player());
  drive::setText("UI/Header/Profile/LvlVal", std::to_string(Prefs::Level()));
}

void WelcomeInit::showSigning() {
  if (lh::GamesService::current().isSignedIn()) return;
  drive::setShown("UI/Signing", true);
  // The first start covers the backdrop until the name is in and the quality is chosen.
  if (state::PlainKeys::IsQualitySet.get() == 0) {
    if (auto* cover = drive::componentAt<lh::UiImage>("UI/Signing")) cover->enabled(true);
  }
}

void WelcomeInit::SetUpgrade() {
  if (truck) drive::applyTruckUpgrades(*truck);
}

void WelcomeInit::start() { firstFrame(); }

void WelcomeInit::firstFrame() {
  lh::GamesService& service = lh::GamesService::current();
  try {
    if (service.isSignedIn()) {
      LoadLeaderBoard("Me");
    } else {
      service.authenticate([self = lh::Ref<WelcomeInit>(this)](bool ok, const std::string& name) {
        if (self) self->signedIn(ok, name);
      });
    }
  } catch (const std::exception& e) {
    lh::log::warning(std::string("the games service failed: ") + e.what());
    drive::setShown("UI/Signing", false);
  }
  if (Prefs::Player() != "Guest") SetQuality();
  countVisit();
}

// The rating prompt shows on the 4th, 7th, 10th ... visit until the player answers it.
void WelcomeInit::countVisit() {
  if (state::PlainKeys::Voted.get() != 0) return;
  const int visits = state::PlainKeys::Vote.get();
  if (visits > 2 && visits % 3 == 0) drive::setShown("UI/Vote", true);
  state::PlainKeys::Vote.set(visits + 1);
}

void WelcomeInit::signedIn(bool success, const std::string& userName) {
  if (success) {
    LoadLeaderBoard("Me");
  } else {
    drive::setShown("UI/LeaderBoard/Loading", false);
    drive::setShown("UI/LeaderBoard/Error", true);
  }
  const std::string name = success ? userName : std::string();
  if (Prefs::Player() == "Guest") {
    drive::setShown("UI/EnterName", true);
    auto* field = drive::componentAt<lh::InputField>("UI/EnterName/Bg/InputField");
    if (field) {
      if (!name.empty()) field->setText(name);
      field->activateInputField();
    }
  }
  drive::setShown("UI/Signing", false);
}

}  // namespace lh::menus
