// Drives every truck model with every trailer model on a flat test ground: hitched by the game's
// hitch formula, up to 85 km/h, a lane change, then straight on. Prints per pair the time to
// 80 km/h, the trailer's widest swing during the lane change and what is left of it after
// 10 s (it must settle, not grow), and the gap at the hitch (the joint must hold).
//   truck_pairs [truck]        (all seven trucks when none is named; PAIR_DEBUG=1 prints poses)
// A pair is unstable when the swing has not died down to a quarter of the lane change's (or
// 1 degree) after 10 s, or the hitch opens by 10 cm or more.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiComponents.h"
#include "platform/vehicle/VehicleComponents.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "truck/cameras/CamerasComponents.h"
#include "truck/models/Designs.h"

namespace {

using namespace lh;

void ground(Scene& scene) {
  // A triangle mesh, as the roads are (rays against one huge box lose precision far out).
  GameObject& g = scene.createObject("Ground");
  MeshCollider& mesh = g.addComponent<MeshCollider>();
  const int cells = 60;
  const float size = 6000.0f, step = size / cells;
  for (int row = 0; row <= cells; ++row)
    for (int col = 0; col <= cells; ++col)
      mesh.points.push_back({-0.5f * size + col * step, 0.0f, -0.5f * size + row * step});
  for (int row = 0; row < cells; ++row)
    for (int col = 0; col < cells; ++col) {
      const uint32_t a = uint32_t(row * (cells + 1) + col), b = a + 1, c = a + uint32_t(cells + 1),
                     d = c + 1;
      for (uint32_t i : {a, c, b, b, c, d}) mesh.indices.push_back(i);
    }
}

void run(double seconds, const std::function<void()>& each = {}) {
  const int frames = int(std::lround(seconds * 60.0));
  for (int i = 0; i < frames; ++i) {
    if (each) each();
    Engine::instance().frame(1.0 / 60.0);
  }
}

struct Result {
  float to80 = -1.0f, swing = 0.0f, settled = 0.0f, gap = 0.0f;
};

Result drive(const std::string& truckName, const std::string& trailerName) {
  Engine::instance().reset();
  VehicleSettings::reset();
  Time::fixedDeltaTime(VehicleSettings::current().fixedTimeStep);
  PhysicsSystem physics;
  Scene& scene = Engine::instance().scene();
  ground(scene);
  GameObject* truck = resources::instantiate("Truck/" + truckName, glm::vec3(0, 0.05f, -2700.0f),
                                             glm::quat(1, 0, 0, 0));
  GameObject* trailer = resources::instantiate("Trailer/" + trailerName);
  Result result;
  if (!truck || !trailer) return result;
  // The game's hitch formula: the truck's hitch point plus the trailer's own, turned back.
  const glm::vec3 p = truck->find("Static/ConnectPoint")->transform().position();
  const glm::vec3 l = trailer->find("Static/ConnectPoint")->transform().localPosition();
  trailer->transform().setPosition(p + glm::angleAxis(glm::radians(-180.0f), glm::vec3(0, 1, 0)) *
                                           glm::vec3(0, std::abs(l.y), l.z));
  truck->find("Static")->setActive(false);
  trailer->find("Static")->setActive(false);
  VehicleController* controller = truck->getComponent<VehicleController>();
  VehicleTrailer* hitch = trailer->getComponent<VehicleTrailer>();
  controller->engineRunning = true;
  controller->semiAutomaticGear = true;
  run(0.1);
  hitch->connect(*controller);
  run(1.5);
  controller->gasInput = 1.0f;
  for (float t = 0.0f; t < 90.0f && result.to80 < 0.0f; t += 1.0f / 60.0f) {
    run(1.0 / 60.0);
    if (controller->speed >= 80.0f) result.to80 = t;
  }
  if (std::getenv("PAIR_DEBUG"))
    std::printf("  speed %.1f km/h gear %d rpm %.0f pos %.1f %.1f %.1f\n", controller->speed,
                controller->currentGear, controller->engineRPM, truck->transform().position().x,
                truck->transform().position().y, truck->transform().position().z);
  auto hold = [&](float steer, double seconds, float& widest) {
    controller->steerInput = steer;
    run(seconds, [&] {
      controller->gasInput = controller->speed > 85.0f ? 0.0f : 0.8f;
      widest = std::max(widest, std::fabs(hitch->articulationAngle()));
      const glm::vec3 a = truck->find("Static/ConnectPoint")->transform().position();
      const glm::vec3 b = trailer->find("Static/ConnectPoint")->transform().position();
      result.gap = std::max(result.gap, glm::length(a - b));
    });
  };
  float after = 0.0f;
  hold(0.25f, 1.2, result.swing);
  hold(-0.25f, 1.2, result.swing);
  hold(0.0f, 4.0, after);
  hold(0.0f, 6.0, result.settled);
  if (std::getenv("PAIR_DEBUG")) {
    const glm::vec3 te = glm::degrees(glm::eulerAngles(truck->transform().rotation()));
    const glm::vec3 re = glm::degrees(glm::eulerAngles(trailer->transform().rotation()));
    std::printf(
        "  end: truck angles %.1f %.1f %.1f y %.2f, trailer angles %.1f %.1f %.1f y %.2f speed "
        "%.1f\n",
        te.x, te.y, te.z, truck->transform().position().y, re.x, re.y, re.z,
        trailer->transform().position().y, controller->speed);
  }
  Engine::instance().reset();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
  ComponentRegistry& registry = ComponentRegistry::instance();
  registerRenderComponents(registry);
  registerAudioComponents(registry);
  registerPhysicsComponents(registry);
  registerUiComponents();
  registerVehicleComponents();
  lh::truck::registerTruckCamerasComponents();
  Renderer renderer(makeNullDevice());
  RenderSystem system(renderer, [] { return glm::ivec2(64, 64); });
  int unstable = 0;
  std::printf("%-9s %-15s %8s %9s %9s %8s\n", "truck", "trailer", "0-80 s", "swing deg",
              "after 10s", "gap m");
  for (const lh::truck::TruckDesign& t : lh::truck::truckDesigns()) {
    if (argc > 1 && t.name != argv[1]) continue;
    for (const lh::truck::TrailerDesign& d : lh::truck::trailerDesigns()) {
      const Result r = drive(t.name, d.name);
      // Settled means the swing has died down to a small part of the lane change's.
      const bool ok = r.settled < std::max(1.0f, r.swing * 0.25f) && r.gap < 0.1f;
      unstable += ok ? 0 : 1;
      // A pair that cannot reach 80 km/h in 90 s changes lanes at the speed it has.
      std::printf("%-9s %-15s %8.1f %9.2f %9.2f %8.3f%s%s\n", t.name.c_str(),
                  ("'" + d.name + "'").c_str(), r.to80, r.swing, r.settled, r.gap,
                  ok ? "" : "  UNSTABLE", r.to80 < 0.0f ? "  (below 80 km/h after 90 s)" : "");
      std::fflush(stdout);
    }
  }
  std::printf("%d unstable pairs\n", unstable);
  return unstable == 0 ? 0 : 1;
}
