// The weather in the real driving scene "Main" with its road world: every object and material
// the weather, the lightning and the wiper button look up is there and wired.
#include <gtest/gtest.h>

#include "jobs/TunnelEnterExit.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SweepAnimator.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/weatherfx/RainEffect.h"
#include "support/RealContent.h"
#include "truck/controls/ControlsLinks.h"
#include "truck/controls/DashboardButtons.h"
#include "weather/Ligtning.h"
#include "weather/WeatherKora.h"
#include "weather/WiperAnim.h"

namespace {

using namespace lh;
using lh::weather::Ligtning;
using lh::weather::WeatherKora;

// The tests share one loaded scene, so what one changes is still there for the next. A test added
// here should put back what it alters or set up what it needs, as the wiper test does by clicking
// round to stage 0.
class MainScene : public ::testing::Test {
 protected:
  // The world takes seconds to build: the scene is loaded once for the suite.
  static void SetUpTestSuite() {
    lh::test::useRealContent();
    Engine::instance().reset();
    lh::truck::ControlsLinks::reset();
    // The weather draws its schedule at random; a fixed seed gives the same one on each run.
    Random::seed(1);
    // Preferences live in memory only, so the suite neither reads nor leaves saved settings.
    PreferenceStore::openCurrent(":memory:");
    // The null device draws nothing, which lets the scene run without a window or graphics card.
    // The renderer and the systems are created before the load so that they exist when the scene's
    // objects come up.
    renderer = new Renderer(makeNullDevice());
    system = new RenderSystem(*renderer, [] { return glm::ivec2(320, 180); });
    physics = new PhysicsSystem();
    audio = new AudioSystem(AudioBackendChoice::Null);
    scenes::load("Main");
    // A few frames let the objects finish their start-up look-ups before the first test reads
    // them.
    for (int i = 0; i < 3; ++i) Engine::instance().frame(1.0 / 60);
  }
  static void TearDownTestSuite() {
    // The engine lets go of the scene first, while the systems its components work with still
    // exist. Then the systems go in the reverse of the order they were made, the render system
    // before the renderer it refers to.
    Engine::instance().reset();
    resources::releaseUnused();
    delete audio;
    delete physics;
    delete system;
    delete renderer;
    clearRenderContent();
    lh::truck::ControlsLinks::reset();
  }
  static Scene& scene() { return Engine::instance().scene(); }
  // Looked up afresh on each call and dereferenced without a check: if the scene had no weather
  // object, the tests would crash here instead of failing.
  static WeatherKora& kora() {
    return *scene().find("Assets/Weather")->getComponent<WeatherKora>();
  }
  static void frames(int count) {
    for (int i = 0; i < count; ++i) Engine::instance().frame(1.0 / 60);
  }

  // Plain pointers shared by the suite, so that TearDownTestSuite decides when each one goes and
  // not the end of the program.
  static inline Renderer* renderer = nullptr;
  static inline RenderSystem* system = nullptr;
  static inline PhysicsSystem* physics = nullptr;
  static inline AudioSystem* audio = nullptr;
};

TEST_F(MainScene, WeatherFindsSkyRainLightningAndTheDrivenTrucksWipers) {
  WeatherKora& weather = kora();
  // These checks compare identity: the weather must hold the very components of this scene, not
  // others of the same type.
  EXPECT_EQ(weather.sky.get(), scene().find("Assets/Sky Dome")->getComponent<SkyCycle>());
  EXPECT_EQ(weather.rainParticle.get(), scene().find("Assets/Rain")->getComponent<RainEffect>());
  EXPECT_EQ(weather.ligtning.get(), scene().find("Assets/Rain/Ligtning")->getComponent<Ligtning>());
  // Asserted, because the next line reads through it.
  ASSERT_TRUE(weather.wipers);
  EXPECT_EQ(weather.wipers->name(), "Wiper");
  EXPECT_TRUE(weather.anim && weather.anim1 && weather.anmtr1 && weather.anmtr2);
  // It has to be the same material object, since the weather shows wet glass by changing that
  // material's colour.
  EXPECT_EQ(weather.rainDrops, materialNamed("TruckRainDrops"));
  ASSERT_NE(weather.gameObject().getComponent<AudioSource>(), nullptr) << "the wiper motor";
  EXPECT_TRUE(weather.gameObject().getComponent<AudioSource>()->clip);
  EXPECT_TRUE(scene().find("Assets/Rain")->getComponent<AudioSource>()->clip) << "rain sound";
}

TEST_F(MainScene, TheWeatherWetsTheRoadTheWorldIsPavedWith) {
  // Also guards the loop, which reads the first entry.
  ASSERT_EQ(kora().RoadMaterials.size(), 1u);
  int paved = 0;
  for (MeshRenderer* mesh : scene().findObjectsOfType<MeshRenderer>(true))
    if (!mesh->sharedMaterials.empty() && mesh->sharedMaterials[0] == kora().RoadMaterials[0])
      ++paved;
  // Only meshes with the road material in their first slot count. They must share the weather's
  // own object, or wetting it would leave the drawn road dry.
  EXPECT_GT(paved, 10) << "road pieces drawn with the weather's road material";
}

TEST_F(MainScene, WiperButtonSetsTheStageOfTheWeather) {
  ASSERT_NE(scene().find("UI/OtherButtons/Wiper"), nullptr);
  auto* buttons = scene().find("UI/DashBoard")->getComponent<lh::truck::DashboardButtons>();
  ASSERT_NE(buttons, nullptr);
  // Each click goes one stage on and wraps round after the second, so three clicks from off give
  // 1, 2 and 0.
  for (int stage : {1, 2, 0}) {
    buttons->OnClick("Wiper");
    // No frame runs in between: the stage reaches the weather within the click itself.
    EXPECT_EQ(kora().wiperSpeed, stage);
  }
}

TEST_F(MainScene, TheWorldsTunnelsSwitchTheRainEffectOffAndOnAgain) {
  std::vector<lh::jobs::TunnelEnterExit*> tunnels =
      scene().findObjectsOfType<lh::jobs::TunnelEnterExit>(true);
  ASSERT_FALSE(tunnels.empty()) << "the world builds tunnel zones";
  Collider* truck = scene().find("Truck")->getComponentInChildren<Collider>();
  ASSERT_NE(truck, nullptr);
  RainEffect& rain = *kora().rainParticle;
  // The zone's handlers are called directly, and the effect must follow at once. No shower is
  // needed, as the tunnel switches the effect and not the weather.
  tunnels[0]->onTriggerEnter(*truck);
  EXPECT_FALSE(rain.enabled()) << "no rain inside";
  tunnels[0]->onTriggerExit(*truck);
  EXPECT_TRUE(rain.enabled()) << "rain again outside";
}

TEST_F(MainScene, AShowerFindsTheLightningsLightBoltsSkyAndCamera) {
  kora().intensity = 1.0f;
  // With no dry minutes left the shower begins at the clock's next tick. That comes once a second,
  // so the loop's 120 frames are enough.
  kora().rainMinute = 0;
  for (int i = 0; i < 120 && !kora().startRain; ++i) frames(1);
  ASSERT_TRUE(kora().startRain);
  // The lightning has only just been shown; two frames let it make its own look-ups, which are
  // checked below.
  frames(2);
  Ligtning& lightning = *kora().ligtning;
  EXPECT_TRUE(lightning.isActiveAndEnabled());
  EXPECT_EQ(lightning.myLight.get(), lightning.gameObject().getComponent<Light>());
  EXPECT_EQ(lightning.Lightning.get(), scene().find("Assets/Sky Dome/Lightning/1"));
  EXPECT_EQ(lightning.Lightning2.get(), scene().find("Assets/Sky Dome/Lightning/2"));
  EXPECT_EQ(lightning.sky.get(), kora().sky.get());
  // The camera is found by its tag here, so the check does not hang on its name or place in the
  // scene.
  EXPECT_EQ(lightning.cc.get(), scene().findWithTag("MainCamera")->getComponent<VehicleCamera>());
  ASSERT_EQ(lightning.strikeSound.size(), 2u);
  EXPECT_TRUE(lightning.strikeSound[0] && lightning.strikeSound[1]);
  EXPECT_TRUE(lightning.audio1);
  // A second of easing takes the intensity from nothing to about 0.1 of a full shower, enough to
  // show that it reaches the renderer.
  frames(60);
  EXPECT_GT(renderer->settings().rain.intensity, 0.0f);
  EXPECT_TRUE(renderer->settings().fog);
}

}  // namespace
