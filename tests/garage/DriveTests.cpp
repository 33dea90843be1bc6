// Driving another truck from the garage in the running drive: the truck is swapped where it
// stands and everything that followed the old one follows the new one; a coupled trailer refuses
// the change; the map's marker shows the driven truck.
#include "GarageScene.h"

#include "drive/Init.h"
#include "drive/NavigationCamera.h"
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "truck/controls/MobileButtons.h"
#include "weather/WeatherKora.h"

namespace lh::garage::testing {

namespace {

using DriveTruck = GarageScene;

// The path must exist, since the object is dereferenced at once. A missing image component would
// come back as null.
lh::UiImage* gauge(const char* path) {
  return GarageScene::find(path)->getComponent<lh::UiImage>();
}

TEST_F(DriveTruck, AnOwnedTruckReplacesTheDrivenOneWhereItStands) {
  state::Prefs::SetTruckBought("Daf");
  {
    // Damage and accessories are stored for whichever truck is current. The test makes the Daf
    // current for these two writes and then returns to the Renault, so the drive still begins with
    // the Renault.
    state::Prefs::Transaction dafWasDriven;
    state::Prefs::CurrentTruck("Daf");
    state::Prefs::TruckDamage(0.6f);
    state::Prefs::TruckTopItem(1);
    state::Prefs::CurrentTruck("Renault");
  }
  lh::GameObject* old = drivenTruck();
  ASSERT_NE(old, nullptr);
  frames(60);
  // Set on the gauge itself, not in the preferences. The 0.4 read back for the Renault further
  // down therefore shows that the swap saved what the gauge displayed.
  gauge("UI/DashBoard/Fuel/Radial")->fillAmount = 0.4f;
  // Copied by value because the old truck is gone after the swap; its pointer must not be used
  // past Drive.
  const glm::vec3 where = old->transform().position();
  openGarage();

  shop().Drive("Daf");
  EXPECT_EQ(state::Prefs::CurrentTruck(), "Daf");
  EXPECT_EQ(find("Truck/Renault"), nullptr);
  lh::GameObject* truck = find("Truck/Daf");
  ASSERT_NE(truck, nullptr);
  EXPECT_LT(glm::distance(truck->transform().position(), where), 0.01f);
  EXPECT_EQ(truck->find("Chassis/Head/Upgrade/Top")->childCount(), 1u)
      << "the new truck wears its own accessories";
  // The old truck's fuel was saved for it; the new truck's damage shows.
  state::Prefs::CurrentTruck("Renault");
  EXPECT_FLOAT_EQ(state::Prefs::Fuel(), 0.4f);
  // The Daf has to be current again before the checks and frames that follow, or the stored truck
  // and the one in the scene would disagree.
  state::Prefs::CurrentTruck("Daf");
  EXPECT_FLOAT_EQ(gauge("UI/DashBoard/TruckDamage/Radial")->fillAmount, 0.6f);

  // Camera, input buttons, map camera and weather each hold their own pointer to the truck or a
  // part of it. Each one is checked, since a single pointer left behind would still refer to the
  // removed truck.
  lh::GameObject* camera = lh::Engine::instance().scene().findWithTag("MainCamera");
  auto* controller = truck->getComponent<lh::VehicleController>();
  EXPECT_EQ(camera->getComponent<lh::VehicleCamera>()->target.get(), truck);
  EXPECT_EQ(camera->getComponent<drive::Init>()->truck.get(), truck);
  EXPECT_EQ(find("UI/Controls")->getComponent<truck::MobileButtons>()->carController.get(),
            controller);
  EXPECT_EQ(find("Assets/NavigationCamera")->getComponent<drive::NavigationCamera>()->target.get(),
            truck);
  lh::GameObject* wipers =
      find("Assets/Weather")->getComponent<weather::WeatherKora>()->wipers.get();
  ASSERT_NE(wipers, nullptr);
  EXPECT_TRUE(wipers->isChildOf(*truck)) << "the weather sweeps the new truck's windscreen";
  EXPECT_TRUE(controller->engineRunning);
  EXPECT_NE(find("Truck/Daf/TrafficSpawner"), nullptr) << "traffic spawns around it";
  EXPECT_FALSE(shown("UI/SettingsPanel/Garage/Garage/Detail"));
  EXPECT_TRUE(shown(std::string(kTruckCards) + "Daf/Header/Driving"));
  EXPECT_FALSE(shown(std::string(kTruckCards) + "Renault/Header/Driving"));

  // The new truck drives on.
  lh::menus::closeMenu();
  frames(120);
  EXPECT_NE(find("Truck/Daf"), nullptr);
  // Traffic has vehicle controllers too, so those marked as AI are left out: the negated flag adds
  // 1 for a driven vehicle and 0 for an AI one.
  int driven = 0;
  for (auto* vehicle : lh::Engine::instance().scene().findObjectsOfType<lh::VehicleController>())
    driven += !vehicle->AIController;
  EXPECT_EQ(driven, 1) << "one truck is driven, not the preview's copy nor the old one";
}

// The Daf is owned here, so the coupled trailer is what stands in the way of the change. A refusal
// must leave both the stored truck and the scene as they were.
TEST_F(DriveTruck, ACoupledTrailerRefusesTheChange) {
  state::Prefs::SetTruckBought("Daf");
  state::Prefs::IsTrailerContacted(true);
  openGarage();
  shop().Drive("Daf");
  EXPECT_TRUE(shown(std::string(kPage) + "/Warn"));
  EXPECT_EQ(state::Prefs::CurrentTruck(), "Renault");
  EXPECT_NE(find("Truck/Renault"), nullptr);
  EXPECT_EQ(find("Truck/Daf"), nullptr);
  // Driving the truck already driven does nothing either.
  state::Prefs::IsTrailerContacted(false);
  // The warning from the first attempt is closed before the second, otherwise the check below
  // would find the old one still open.
  click(std::string(kPage) + "/Warn/Box/Close");
  shop().Drive("Renault");
  EXPECT_FALSE(shown(std::string(kPage) + "/Warn"));
  EXPECT_NE(find("Truck/Renault"), nullptr);
}

TEST_F(DriveTruck, TheHeldJobsWaitingTrailerIsTowedByTheNewTruck) {
  // SetUp has already loaded the scene without a job. The scene is closed and the job written to
  // the preferences before loading again, so that the trailer is already waiting when the drive
  // starts. The Renault's ownership is written again along with it.
  close();
  fresh();
  {
    state::Prefs::Transaction job;
    state::Prefs::FirstRun(false);
    state::Prefs::SetTruckBought("Renault");
    state::Prefs::SetTruckBought("Daf");
    state::Prefs::Job::JobID(7);
    state::Prefs::Job::Name("CurtainSide");
    state::Prefs::Job::From("Berlin");
    state::Prefs::Job::To("Hamburg");
    // The same city as the job's From, so the truck starts where the trailer is picked up.
    state::Prefs::CurrentCity("Berlin");
  }
  load();
  openGarage();
  shop().Drive("Daf");
  lh::GameObject* truck = find("Truck/Daf");
  ASSERT_NE(truck, nullptr);
  lh::GameObject* trailer = lh::Engine::instance().scene().findWithTag("Trailer");
  ASSERT_NE(trailer, nullptr);
  auto* hitch = trailer->getComponent<lh::VehicleTrailer>();
  auto* controller = truck->getComponent<lh::VehicleController>();
  // The link runs both ways, trailer to controller and controller to trailer. Both ends must name
  // the new truck, or one side would still point at the removed one.
  EXPECT_EQ(hitch->carController.get(), controller);
  EXPECT_EQ(controller->trailer(), hitch);
  EXPECT_TRUE(shown("Truck/Daf/Static")) << "the coupling point waits for the trailer";
}

TEST_F(DriveTruck, TheMapMarkerIsASmallStillModelOfTheDrivenTruck) {
  lh::menus::openMenu();
  frames(1);
  lh::GameObject* marker = find("Assets/MenuNavigation/Tractor/Renault");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->transform().localScale(), glm::vec3(7));
  EXPECT_EQ(marker->transform().localPosition(), glm::vec3(0, 0, 3.94f));
  EXPECT_NE(marker->find("Chassis(Clone)/Body"), nullptr);
  EXPECT_NE(marker->find("Wheel Models(Clone)"), nullptr);
  // The model is copied from the truck's chassis and wheels, then these parts are left out of the
  // small marker.
  for (const char* gone :
       {"Chassis(Clone)/Head/Interior", "Chassis(Clone)/Lights", "Chassis(Clone)/Shadow"})
    EXPECT_EQ(marker->find(gone), nullptr) << gone;
  EXPECT_TRUE(marker->getComponentsInChildren<lh::Rigidbody>(true).empty());
  EXPECT_TRUE(marker->getComponentsInChildren<lh::BoxCollider>(true).empty());
  EXPECT_EQ(marker->find("Chassis(Clone)/Body")->layer(), lh::layers::index("MenuMap"));

  // Built once per truck: opening again keeps it; driving another truck rebuilds it.
  lh::menus::closeMenu();
  frames(1);
  openGarage();
  // Comparing the pointer, not just the name, shows that the object was kept: a rebuilt marker
  // would have the same path.
  EXPECT_EQ(find("Assets/MenuNavigation/Tractor/Renault"), marker);
  state::Prefs::SetTruckBought("Daf");
  shop().Drive("Daf");
  // The marker is looked up again after a frame. The earlier pointer belongs to the Renault's
  // model, which is gone by then.
  frames(1);
  EXPECT_EQ(find("Assets/MenuNavigation/Tractor/Renault"), nullptr);
  EXPECT_NE(find("Assets/MenuNavigation/Tractor/Daf"), nullptr);
}

}  // namespace

}  // namespace lh::garage::testing
