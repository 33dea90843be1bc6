/*
 * Builds the drive from the saved preferences in awake, completes it on the first frame in start,
 * and then lets update fade the picture in and run the introduction. The order in awake matters:
 * the sky and vehicle camera are found first, the truck is created and placed next, and the held
 * job's trailer follows. The flag isMapSet, raised at the end of the first-frame steps, is what
 * allows the fade to begin. SaveGame writes the same preferences back from the live scene, so the
 * next start resumes from them.
 */
#include "drive/Init.h"
#include "drive/InitLinks.h"
#include "drive/TrailerCoupling.h"

#include "drive/DrivingScene.h"
#include "drive/TruckUpgrades.h"
#include "drive/TutorialPages.h"
#include "platform/content/Resources.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/ConsentService.h"
#include "platform/sky/SkyCycle.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"
#include "truck/controls/ControlsLinks.h"
#include "truck/controls/MobileButtons.h"

#include <algorithm>

namespace lh::drive {

using lh::GameObject;

namespace {

// The truck every new player owns, and the one a drive falls back to.
const char* const defaultTruck = "Renault";

// One step of the drive's setup: a failure is logged with the step, and the steps after it
// still run, so one broken piece of the scene costs that piece and not the whole start.
template <class Step>
void attempt(const char* doing, Step&& step) {
  // Only exceptions derived from std::exception are absorbed; anything else still leaves the
  // setup.
  try {
    step();
  } catch (const std::exception& e) {
    lh::log::error(std::string("the drive's setup failed ") + doing + ": " + e.what());
  }
}

}  // namespace

// Looks the camera up by its tag on every call, so callers must expect null when no driving scene
// is running.
Init* Init::current() {
  GameObject* camera = lh::Engine::instance().scene().findWithTag("MainCamera");
  return camera ? camera->getComponent<Init>() : nullptr;
}

// Searches below the current truck each time instead of keeping a pointer, so the answer follows
// createTruck and SetTruck when they change the truck.
lh::VehicleController* Init::vehicle() const {
  return truck ? truck->getComponentInChildren<lh::VehicleController>(true) : nullptr;
}

// ---- creation ----------------------------------------------------------------------------------

void Init::awake() {
  lh::Screen::targetFrameRate(60);
  // The controls start the engine and save the drive through this controller.
  truck::ControlsLinks& controls = truck::ControlsLinks::current();
  // These callbacks are stored outside the controller, so each holds a Ref and tests it before use
  // instead of capturing a bare this.
  controls.startEngine = [self = lh::Ref<Init>(this)] {
    if (self) self->StartEngine();
  };
  controls.saveGame = [self = lh::Ref<Init>(this)] {
    if (self) self->SaveGame();
  };
  controls.connectTrailer = [](truck::DashboardButtons& buttons) { coupleTrailer(buttons); };
  if (state::Prefs::FirstRun()) greetFirstRun();
  // The gauge image also holds the fuel level that SaveGame reads back, so it has to be filled
  // from the preferences before the first save.
  setFill("UI/DashBoard/Fuel/Radial", state::Prefs::Fuel());
  Transition = lh::find("UI/Transition");
  if (Transition) Transition->setActive(true);
  showMapRegions();
  if (GameObject* dome = lh::find("Assets/Sky Dome")) sky = dome->getComponent<lh::SkyCycle>();
  vcc = gameObject().getComponent<lh::VehicleCamera>();
  // A saved time of 0 means that no time has been stored yet; the first drive then begins at noon
  // of the current day.
  if (state::Prefs::Time() == 0) {
    const lh::clock::DateTime today = lh::clock::now();
    state::Prefs::Time(lh::clock::toTicks({today.year, today.month, today.day, 12, 0, 0}));
  }
  if (sky) sky->ticks(state::Prefs::Time());
  // The start animation is the game's opening on every device; only the scene's development
  // switch hands the truck over at once.
  lh::VehicleSettings::current().inputMode = lh::VehicleInputMode::Mobile;
  startAnimate = !setMobileButtons;
  createTruck();
  placeTruck();
  // Job 0 means no job. A trailer that cannot be spawned costs only the job and the drive goes on,
  // whereas a failure in createTruck above is not caught here.
  if (state::Prefs::Job::JobID() != 0) {
    try {
      SpawnTrailer();
    } catch (const std::exception& e) {
      lh::log::warning(std::string("the held job is dropped: ") + e.what());
      state::Prefs::Job::JobID(0);
    }
  }
  progress.restore();
  // The sky is brought up to date with the saved time before the reflection update, which reads
  // its day factor.
  if (sky) sky->recompute();
  UpdateReflectionIntensity();
}

// The starter truck and trailer are owned from the first start on; the first run ends when the
// player closes the guide (TutorialPages), so a game killed while the guide is open shows it
// again. Without a guide to show, the first run ends here.
void Init::greetFirstRun() {
  {
    // The inner block closes the transaction before the guide is built, so both purchases are
    // stored together, whatever happens to the guide.
    state::Prefs::Transaction starterFleet;
    state::Prefs::SetTruckBought(defaultTruck);
    state::Prefs::SetTruckBought("CurtainSide");
  }
  GameObject* ui = lh::find("UI");
  GameObject* guide = ui ? lh::resources::instantiate("Tutorial", ui) : nullptr;
  if (!guide) {
    state::Prefs::FirstRun(false);
    return;
  }
  guide->addComponent<TutorialPages>();
  setText("UI/Tutorial(Clone)/Start/Page1/Shadow/Welcome", "Welcome " + state::Prefs::Player());
}

void Init::fallBackFromUnknownTruck() {
  const std::string saved = state::Prefs::CurrentTruck();
  // A name with a slash is refused before the lookup, because it would address something deeper
  // than a model directly under "Truck/".
  const bool known =
      saved.find('/') == std::string::npos && lh::resources::exists("Truck/" + saved);
  // The default truck is accepted without proof that it exists, since there is nothing further to
  // fall back to; createTruck's require reports it if it is missing.
  if (saved == defaultTruck || known) return;
  // A coupled trailer was hitched to the truck that is gone: the job goes with it.
  const bool dropJob = state::Prefs::IsTrailerContacted() && state::Prefs::Job::JobID() != 0;
  lh::log::warning("the saved truck '" + saved + "' does not exist: driving the " + defaultTruck +
                   (dropJob ? " and dropping the held job" : ""));
  // The truck and the job change in one transaction; otherwise a kill in between could leave a
  // trailer marked as coupled to a truck that never pulled it. A job whose trailer is not yet
  // coupled is kept.
  state::Prefs::Transaction fallBack;
  state::Prefs::CurrentTruck(defaultTruck);
  if (dropJob) {
    state::Prefs::Job::JobID(0);
    state::Prefs::IsTrailerContacted(false);
  }
}

// Needs vcc to be set already, or the camera gets no target. It leaves the truck where the model
// puts it; placeTruck moves it afterwards.
void Init::createTruck() {
  fallBackFromUnknownTruck();
  const std::string name = state::Prefs::CurrentTruck();
  // There is no game without a truck: a broken model stops it with the file and the reason.
  const std::shared_ptr<const GameObject> model = lh::resources::require("Truck/" + name);
  GameObject* holder = lh::find("Truck");
  GameObject* copy = holder ? &lh::instantiate(*model, *holder)
                            : &lh::instantiate(*model, lh::Engine::instance().scene());
  copy->name(name);
  truck = copy;
  if (vcc) vcc->setTarget(copy);
  SetUpgrade();
  // These shared materials are the ones the lighting update tints for the cab's glow. A model
  // without these parts yields empty handles, which the tinting skips.
  interior = firstSharedMaterial(copy->find("Chassis/Head/Interior/Interior"));
  wheel = firstSharedMaterial(copy->find("Chassis/Head/Interior/Wheel"));
  // Traffic spawns around the driven truck.
  if (GameObject* spawner = lh::find("Truck/Camera/TrafficSpawner")) {
    // The parent is set first because the zero position is meant relative to the truck, not to the
    // old parent.
    spawner->setParent(copy);
    spawner->transform().setLocalPosition({0, 0, 0});
  }
}

void Init::placeTruck() {
  if (!truck) return;
  const glm::vec3 saved = state::Prefs::LastPosition();
  // The squared length is compared, so a saved position within 0.00001 of the origin counts as
  // none: (0, 0, 0) gives 0 and goes to the spawn point, while (3, 0, 4) gives 25 and is restored.
  // With neither a usable position nor a spawn point, the truck stays where it was created.
  if (glm::dot(saved, saved) >= 1e-10f && RememberPosition) {
    teleport(*truck, saved, state::Prefs::LastRotation());
  } else if (GameObject* spawn = lh::Engine::instance().scene().findWithTag("SpawnPoint")) {
    teleport(*truck, spawn->transform().position(), spawn->transform().rotation());
  }
}

void Init::showMapRegions() {
  GameObject* map = lh::find("Map");
  if (!map) return;
  for (const auto& child : map->children()) {
    // "Cities" is skipped as a whole because its children are switched one by one below;
    // hideMapRegions must keep the same exceptions to undo exactly this.
    if (child->name() != "Cities" && child->name() != "LoadMap") child->setActive(true);
  }
  if (GameObject* cities = map->find("Cities")) {
    for (const auto& city : cities->children()) city->setActive(true);
  }
}

void Init::hideMapRegions() {
  GameObject* map = lh::find("Map");
  if (!map) return;
  const bool grass = state::Prefs::Grass() != "Off";
  for (const auto& child : map->children()) {
    if (child->name() == "Cities" || child->name() == "LoadMap") continue;
    child->setActive(false);
    if (!grass) {
      // The patch is switched off separately from its region, so that showing the region later
      // does not bring the grass back.
      if (GameObject* patch = child->find("Grass")) patch->setActive(false);
    }
  }
  if (GameObject* cities = map->find("Cities")) {
    for (const auto& city : cities->children()) city->setActive(false);
  }
}

// ---- the first frame ---------------------------------------------------------------------------

void Init::start() {
  // A trailer restored in awake cannot be jointed until its body has joined the physics world, so
  // the hitch is left to a routine. The flag is cleared first so that it starts only once.
  if (hitchPending_) {
    hitchPending_ = false;
    startRoutine(hitchWhenBodiesExist(), "hitchWhenBodiesExist");
  }
  if (state::PlainKeys::SteerX.get() == 0) {
    if (auto* rect = componentAt<lh::RectTransform>("UI/Controls/SteeeringWheel/Steering Wheel")) {
      // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and
      // (300, 250) give (200, 150). It is stored only while SteerX is still 0.
      const glm::vec2 centre = (rect->screenCorners()[0] + rect->screenCorners()[2]) * 0.5f;
      state::Prefs::Transaction wheelCentre;
      state::PlainKeys::SteerX.set(centre.x);
      state::PlainKeys::SteerY.set(centre.y);
    }
  }
  // The size is recorded once, while the stored width is 0, and must precede SetResolution, which
  // divides these stored values by the chosen factor.
  if (state::PlainKeys::ScreenWidth.get() == 0) {
    state::Prefs::Transaction screenSize;
    state::PlainKeys::ScreenWidth.set(lh::Screen::width());
    state::PlainKeys::ScreenHeight.set(lh::Screen::height());
  }
  // Only a divisor the player or the device rating chose blurs the picture (DECISIONS.md).
  if (state::Prefs::ResolutionInUse() != 1) SetResolution(state::Prefs::ResolutionInUse());
  // Applies the post effect settings before lighting.start begins the periodic updates that adjust
  // them.
  LoadSettings();
  if (lh::find("UI")) setFill("UI/DashBoard/TruckDamage/Radial", state::Prefs::TruckDamage());
  lighting.start();
  firstFrameSteps();
}

void Init::firstFrameSteps() {
  attempt("hiding the map regions", [this] { hideMapRegions(); });
  attempt("showing the held job's route", [this] {
    // A coupled trailer and one still waiting both get a route, told apart by the second argument;
    // without a job no route is requested.
    if (state::Prefs::IsTrailerContacted()) {
      SetNavigation(true, true);
    } else if (state::Prefs::Job::JobID() != 0) {
      SetNavigation(true, false);
    }
  });
  if (startAnimate) {
    attempt("starting the opening animation", [this] { SetStartAnim(); });
  } else {
    attempt("handing the camera over", [this] {
      handOverCamera();
      if (lh::VehicleController* controller = vehicle()) controller->KillOrStartEngine(false);
    });
  }
  // Whatever failed above, the picture fades in: a black screen would hide the message.
  isMapSet = true;
  attempt("asking for consent", [this] {
    lh::ConsentService::current().requestConsentInfoUpdate(
        {false}, [self = lh::Ref<Init>(this)](const std::optional<lh::ConsentError>& error) {
          if (self) self->OnConsentInfoUpdated(bool(error), error ? error->message : std::string());
        });
  });
  lh::Screen::keepAwake(true);
}

// The saved view is restored before the camera is enabled, so its first active frame already uses
// that view.
void Init::handOverCamera() {
  if (!vcc) return;
  InitLinks::current().restoreSavedView(*vcc);
  vcc->enabled(true);
}

void Init::OnConsentInfoUpdated(bool hasError, const std::string& error) {
  if (hasError) {
    lh::log::error("consent: " + error);
    return;
  }
  // The form's answer arrives later through a callback, hence the Ref. Ads are loaded only if no
  // error occurred in either stage and the service then permits requests.
  lh::ConsentService::current().loadAndShowConsentFormIfRequired(
      [self = lh::Ref<Init>(this)](const std::optional<lh::ConsentError>& formError) {
        if (formError) {
          lh::log::error("consent form: " + formError->message);
          return;
        }
        if (self && lh::ConsentService::current().canRequestAds()) self->LoadAds();
      });
}

void Init::LoadAds() {
  if (GameObject* rewarded = lh::find("Assets/Ads/RewardedVideo")) rewarded->setActive(true);
}

// ---- every frame -------------------------------------------------------------------------------

void Init::update() {
  // The introduction waits until the black cover has thinned to 0.7, then runs alongside the rest
  // of the fade. At a steady 60 frames a second that is about 22 frames, and the cover is removed
  // after about 179, roughly three seconds.
  if (!isLoaded && isMapSet) {
    fadeIn();
    if (clor > 0.7f) return;
  }
  if (startAnimate) introduction();
}

void Init::fadeIn() {
  // Limiting the step to one second keeps a long stall from pushing the opacity below zero; a full
  // second clears the cover at once.
  const float dt = std::clamp(lh::Time::deltaTime(), 0.0f, 1.0f);
  // Each frame removes a share of what is left, so the fade slows towards the end and never quite
  // reaches zero in small steps; the 0.05 threshold below ends it.
  clor += (0 - clor) * std::min(dt, 1.0f);
  if (Transition) {
    if (auto* image = Transition->getComponent<lh::UiImage>()) image->color = {0, 0, 0, clor};
  }
  if (clor < 0.05f) {
    if (Transition) lh::destroy(*Transition);
    isLoaded = true;
  }
}

// ---- settings and saving -----------------------------------------------------------------------

void Init::LoadSettings() {
  const std::string quality = state::Prefs::Quality();
  // Any saved value other than "High" or "Medium" selects the low set.
  InitLinks::current().applyQuality(quality == "High"     ? "QualityHigh"
                                    : quality == "Medium" ? "QualityMedium"
                                                          : "QualityLow");
  if (sky)
    attempt("setting the sun's shadows",
            [this] { setSunShadows(sky.get(), state::Prefs::Shadows() == "On"); });
  _setPostEffects();
  // Only the manual case acts here; with "Auto" the controller and both gear panels keep the state
  // they already have.
  if (state::Prefs::Gear() != "Auto") {
    if (lh::VehicleController* controller = vehicle()) controller->automaticGear = false;
    if (GameObject* gear = lh::find("UI/Controls/Gear")) gear->setActive(false);
    if (GameObject* manual = lh::find("UI/Controls/ManualGear")) manual->setActive(true);
    if (auto* down = componentAt<lh::RectTransform>("UI/Controls/ManualGear/Down")) {
      const bool tilt = state::Prefs::Controller() == 1;
      down->sizeDelta = tilt ? glm::vec2(148, 85) : glm::vec2(160, 85);
      down->anchoredPosition = tilt ? glm::vec2(-119.1f, 121.2f) : glm::vec2(-294.7f, 42.3f);
    }
  }
  setMasterVolume(state::Prefs::Audio());
  if (auto* controls = componentAt<truck::MobileButtons>("UI/Controls"))
    controls->sensitivity = state::Prefs::Sensitivity();
}

// One transaction: a kill in the middle never leaves a new time with an old position.
void Init::SaveGame() {
  state::Prefs::Transaction save;
  if (sky) state::Prefs::Time(sky->ticks());
  if (truck) {
    state::Prefs::LastPosition(truck->transform().position());
    state::Prefs::LastRotation(truck->transform().rotation());
  }
  // The trailer's rotation is saved only while it is coupled, as it is needed to put the trailer
  // back behind the truck.
  if (state::Prefs::IsTrailerContacted() && trailer)
    state::Prefs::LastTrailerRotation(trailer->transform().rotation());
  state::Prefs::NavPercentage(progress.savedText());
  // The gauge is the source of the fuel level; if it is missing, the value saved earlier stays.
  if (auto* fuel = componentAt<lh::UiImage>("UI/DashBoard/Fuel/Radial"))
    state::Prefs::Fuel(fuel->fillAmount);
}

// The argument is ignored, so the drive is saved both when the app pauses and when it resumes.
void Init::onApplicationPause(bool) { SaveGame(); }

void Init::onApplicationQuit() { SaveGame(); }

// Adopts a truck that already stands under "Truck" instead of creating one, and renews everything
// derived from it: the camera target, the cab materials and the upgrades. Without a controller
// there, the current truck is kept.
void Init::SetTruck() {
  GameObject* holder = lh::find("Truck");
  auto* controller = holder ? holder->getComponentInChildren<lh::VehicleController>() : nullptr;
  if (!controller) return;
  // The truck is the copy directly under "Truck" that carries the controller.
  GameObject* model = &controller->gameObject();
  while (model->parent() && model->parent() != holder) model = model->parent();
  // Has to be assigned before SetUpgrade, which works on this member.
  truck = model;
  if (vcc) vcc->setTarget(model);
  interior = firstSharedMaterial(truck->find("Chassis/Head/Interior/Interior"));
  wheel = firstSharedMaterial(truck->find("Chassis/Head/Interior/Wheel"));
  SetUpgrade();
}

void Init::SetUpgrade() {
  if (truck) applyTruckUpgrades(*truck);
}

}  // namespace lh::drive
