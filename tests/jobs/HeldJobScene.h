#pragma once
// The real scene "Main" started from a saved state with a job held (a curtain-sider from Berlin
// to Leipzig), headless: the fixture of the hitching and delivery tests.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/math/Angles.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "support/MainSceneTest.h"

#include <string>

namespace lh::jobs::testing {

class HeldJobScene : public lh::test::MainSceneTest {
 protected:
  // Holds the job in the saved state. With no saved position the truck starts on Berlin's truck
  // spot, in front of the trailer's and facing away from it, ready to back up.
  static void holdJob(bool coupled) {
    state::Prefs::Transaction job;
    state::Prefs::Job::JobID(7);
    state::Prefs::Job::Name("CurtainSide");
    state::Prefs::Job::From("Berlin");
    state::Prefs::Job::To("Leipzig");
    state::Prefs::Job::Reward(3000);
    state::Prefs::Job::Km(190);
    state::Prefs::CurrentCity("Berlin");
    state::Prefs::IsTrailerContacted(coupled);
  }
  void start() { load(); }

 public:
  static lh::GameObject* trailer() { return lh::Engine::instance().scene().findWithTag("Trailer"); }
  static lh::VehicleController* controller() {
    for (lh::VehicleController* vehicle :
         lh::Engine::instance().scene().findObjectsOfType<lh::VehicleController>()) {
      if (!vehicle->AIController) return vehicle;
    }
    return nullptr;
  }
  static lh::GameObject& truck() { return controller()->gameObject(); }
  static glm::vec3 connectPoint(const lh::GameObject& vehicle) {
    return vehicle.find("Static/ConnectPoint")->transform().position();
  }
};

}  // namespace lh::jobs::testing
