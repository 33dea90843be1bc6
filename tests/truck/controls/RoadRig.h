/*
 * Builds a drivable world for tests and tears it down again. The constructor resets the
 * process-wide state, creates the engine systems, lays the road, places the truck with its
 * optional trailer and then adds the interface. Tests advance it through frame(), seconds() or
 * accelerateTo(), which open the input frame and then step the engine, and read the results from
 * the truck, the controls and height(). Since engine, input and settings are shared by the whole
 * process, one rig should be alive at a time, and its destructor puts them back.
 */
#pragma once
// A real truck on a real road surface: the game's truck resource (and optionally a trailer
// resource hitched to it) on a triangle-mesh road that runs flat and then climbs at a grade, with
// the game's dashboard and on-screen controls driving it. Headless, null renderer and audio,
// 60 Hz frames, physics at the vehicle settings' step.
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "app/Registration.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "state/Prefs.h"
#include "truck/controls/ControlsLinks.h"
#include "truck/controls/DashboardButtons.h"
#include "truck/controls/MobileButtons.h"

namespace lh::truck::test {

// The names are the last part of a resource path, so "Renault" loads "Truck/Renault". A grade of
// 0.06 rises 6 m over 100 m, and the flat run is measured from the truck's starting point.
struct RoadOptions {
  std::string truck = "Renault";
  std::string trailer;  // none when empty
  float grade = 0;      // rise per metre after the flat run-up
  float flat = 1500;    // metres of flat road before the climb
};

class RoadRig {
 public:
  explicit RoadRig(const RoadOptions& options) {
    // Engine, input, settings and links outlive a single test, so what an earlier one left is
    // cleared before anything is built on it.
    lh::Engine::instance().reset();
    lh::Input::reset();
    lh::VehicleSettings::reset();
    ControlsLinks::reset();
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::PreferenceStore::openCurrent(":memory:");
    // The component types must be registered before the first resource is instantiated from its
    // components.
    lh::app::registerAllComponents();
    // The arrow-button scheme is fixed here, so a test does not depend on a stored choice.
    state::Prefs::Controller(0);
    // This comes after the settings' reset, so the step is the default one and not what an earlier
    // test had set.
    lh::Time::fixedDeltaTime(lh::VehicleSettings::current().fixedTimeStep);
    renderer_ = std::make_unique<lh::Renderer>(lh::makeNullDevice());
    // RenderSystem is built on a reference to the renderer, so the renderer has to be created
    // first and outlive it.
    render_ = std::make_unique<lh::RenderSystem>(*renderer_, [] { return glm::ivec2(1920, 1080); });
    audio_ = std::make_unique<lh::AudioSystem>(lh::AudioBackendChoice::Null);
    ui_ = std::make_unique<lh::UiSystem>();
    physics_ = std::make_unique<lh::PhysicsSystem>();
    // The road comes before the truck, because hitching a trailer in place() already runs a frame,
    // and by then the physics system and the ground must exist.
    road(options);
    place(options);
    lh::GameObject& canvas = scene().createObject("UI");
    canvas.addComponent<lh::RectTransform>();
    canvas.addComponent<lh::Canvas>();
    // The panels are copied, so changes a test makes to them don't reach the loaded resource.
    for (const char* name : {"UI/DashBoard", "UI/Controls"})
      scene().adopt(lh::copyTree(*lh::resources::require(name)), &canvas);
  }
  ~RoadRig() {
    // The scene goes first, while the systems its objects use still exist, and then the resources
    // nobody holds any more. The systems follow in the reverse order of their creation. The
    // renderer is left to the member's own destruction, after render_ is gone.
    lh::Engine::instance().reset();
    lh::resources::releaseUnused();
    physics_.reset();
    ui_.reset();
    audio_.reset();
    render_.reset();
    lh::Input::reset();
    lh::VehicleSettings::reset();
    ControlsLinks::reset();
    // This takes back the fixed step that the constructor set for the whole process.
    lh::Time::reset();
    lh::paths::setAssetsFolder("");
  }

  lh::Scene& scene() { return lh::Engine::instance().scene(); }
  DashboardButtons& buttons() {
    return *scene().find("UI/DashBoard")->getComponent<DashboardButtons>();
  }
  MobileButtons& controls() { return *scene().find("UI/Controls")->getComponent<MobileButtons>(); }
  void frame() {
    lh::Input::beginFrame();
    lh::Engine::instance().frame(1.0 / 60.0);
  }
  template <class Each>
  void seconds(double s, Each&& each) {
    // Rounding keeps a product that lands just below a whole number from losing a frame: 10.1 s is
    // 606 frames. The callback runs after each frame, so it sees that frame's result.
    for (int i = 0, n = int(std::lround(s * 60.0)); i < n; ++i) {
      frame();
      each();
    }
  }
  void seconds(double s) {
    seconds(s, [] {});
  }
  // Holds the gas key until the truck goes `speed` km/h (or `limit` seconds pass), then lets go.
  bool accelerateTo(float speed, double limit = 120) {
    // The key stays down over all the frames of the loop, so the pedal ramps as it would for a
    // player.
    lh::Input::queue([] { lh::Input::keyChange("W", true); });
    double t = 0;
    for (; t < limit && truck->speed < speed; t += 1.0 / 60.0) frame();
    // Letting go is queued too, so one more frame is run to deliver it. The result is read after
    // that frame, and is false when the time limit ended the run too early.
    lh::Input::queue([] { lh::Input::keyChange("W", false); });
    frame();
    return truck->speed >= speed;
  }
  // Height of the road at z.
  float height(float z) const { return z <= climbFrom_ ? 0 : (z - climbFrom_) * grade_; }

  // Both point at objects owned by the scene and are valid as long as the rig; trailer stays null
  // when none was asked for.
  lh::VehicleController* truck = nullptr;
  lh::GameObject* trailer = nullptr;

 private:
  // The truck starts at z = -2900 on a road from -2950 to 3050, with a row of points every 10 m.
  static constexpr float kStart = -2900;
  static constexpr float kHalfWidth = 40;
  static constexpr float kLength = 6000;
  static constexpr int kRows = 600;

  void road(const RoadOptions& options) {
    // These two must be set before the first call of height(), which works from them.
    grade_ = options.grade;
    climbFrom_ = kStart + options.flat;
    lh::MeshCollider& mesh = scene().createObject("Road").addComponent<lh::MeshCollider>();
    const float step = kLength / kRows;
    std::vector<glm::vec3> points;
    std::vector<std::uint32_t> indices;
    // One row more than there are strips: 601 rows of two points enclose 600 strips. A climb that
    // begins on a row, as -1400 does, is met exactly; between rows the mesh would cut the corner.
    for (int row = 0; row <= kRows; ++row) {
      const float z = kStart - 50 + float(row) * step;
      points.push_back({-kHalfWidth, height(z), z});
      points.push_back({kHalfWidth, height(z), z});
    }
    for (std::uint32_t row = 0; row < kRows; ++row) {
      const std::uint32_t a = row * 2, b = a + 1, c = a + 2, d = a + 3;
      // Each strip is two triangles, wound the same way so that both face up.
      for (std::uint32_t i : {a, c, b, b, c, d}) indices.push_back(i);
    }
    mesh.setTriangles(std::move(points), std::move(indices));
  }
  void place(const RoadOptions& options) {
    // The truck is set down 5 cm above the flat part, unrotated, so that its way forward along z
    // leads to the climb.
    lh::GameObject* truckObject = lh::resources::instantiate(
        "Truck/" + options.truck, glm::vec3(0, 0.05f, kStart), glm::quat(1, 0, 0, 0));
    if (!truckObject) throw std::runtime_error("no truck " + options.truck);
    truck = truckObject->getComponent<lh::VehicleController>();
    // The engine is set running directly, so tests need not wait for a start.
    truck->engineRunning = true;
    if (options.trailer.empty()) return;
    trailer = lh::resources::instantiate("Trailer/" + options.trailer);
    if (!trailer) throw std::runtime_error("no trailer " + options.trailer);
    trailer->tag("Trailer");
    // The game's hitch: the trailer's king pin under the truck's fifth wheel.
    const glm::vec3 hitch = truckObject->find("Static/ConnectPoint")->transform().position();
    // The hitch is a world position, while the king pin is relative to its trailer.
    const glm::vec3 kingPin = trailer->find("Static/ConnectPoint")->transform().localPosition();
    // The half turn about the vertical axis negates z: a pin 5 m ahead of the trailer's origin
    // puts that origin 5 m behind the hitch. The absolute value makes the origin sit above the
    // hitch by the pin's height.
    trailer->transform().setPosition(hitch +
                                     glm::angleAxis(glm::radians(-180.0f), glm::vec3(0, 1, 0)) *
                                         glm::vec3(0, std::abs(kingPin.y), kingPin.z));
    // The Static parts hold the connect points, so they are switched off after both positions have
    // been read.
    truckObject->find("Static")->setActive(false);
    trailer->find("Static")->setActive(false);
    lh::Engine::instance().frame(1.0 / 60.0);  // both bodies join the world
    auto* joint = trailer->getComponent<lh::VehicleTrailer>();
    // The truck learns of its trailer before the joint is connected, and the saved flag then tells
    // the rest of the game that one is attached.
    truck->trailer(joint);
    joint->connect(*truck);
    state::Prefs::IsTrailerContacted(true);
  }

  // The renderer is declared ahead of the systems, so by the language's reverse order it is
  // destroyed after them.
  float grade_ = 0, climbFrom_ = 0;
  std::unique_ptr<lh::Renderer> renderer_;
  std::unique_ptr<lh::RenderSystem> render_;
  std::unique_ptr<lh::AudioSystem> audio_;
  std::unique_ptr<lh::UiSystem> ui_;
  std::unique_ptr<lh::PhysicsSystem> physics_;
};

}  // namespace lh::truck::test
