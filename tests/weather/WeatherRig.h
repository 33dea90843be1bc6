#pragma once
// The weather as the driving scene has it, without the road world: the "Main Camera", "Truck"
// (with the real "Truck/Renault" copied in) and "Assets" entries of the real scene "Main", built
// from that file as the scene loader builds it. Headless (null renderer, null sound), fixed
// frame time, seeded randomness.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentFile.h"
#include "platform/content/ObjectReader.h"
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SweepAnimator.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/weatherfx/RainEffect.h"
#include "support/RealContent.h"
#include "truck/controls/ControlsLinks.h"
#include "weather/Ligtning.h"
#include "weather/WeatherKora.h"
#include "weather/WiperAnim.h"

namespace weatherrig {

using namespace lh;
using lh::weather::Ligtning;
using lh::weather::WeatherKora;
using lh::weather::WiperAnim;

constexpr double kFrame = 1.0 / 60.0;

// The entries of Main.json the weather touches, the driven truck added under "Truck".
inline nlohmann::json weatherEntries() {
  const std::string file = std::string(LONGHAUL_ASSETS_DIR) + "/scenes/Main.json";
  const nlohmann::json main = content::readJson(file);
  nlohmann::json entries = nlohmann::json::array();
  for (nlohmann::json entry : main.at("objects")) {
    const std::string name = entry.value("name", "");
    if (name == "Main Camera") {
      nlohmann::json kept = nlohmann::json::array();
      for (const auto& component : entry["components"])
        if (component.value("component", "") != "Init") kept.push_back(component);
      entry["components"] = kept;
    } else if (name == "Truck") {
      entry["children"].push_back({{"instance", "Truck/Renault"}});
    } else if (name != "Assets") {
      continue;
    }
    entries.push_back(entry);
  }
  return entries;
}

class Weather : public ::testing::Test {
 protected:
  // The weather's objects are read from the real scene file, whose layers are the world's.
  static void SetUpTestSuite() { lh::test::useRealContent(); }

  void SetUp() override {
    Engine::instance().reset();
    lh::truck::ControlsLinks::reset();
    PreferenceStore::openCurrent(":memory:");
    paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    renderer = std::make_unique<Renderer>(makeNullDevice());
    system = std::make_unique<RenderSystem>(*renderer, [] { return glm::ivec2(64, 64); });
    audio = std::make_unique<AudioSystem>(AudioBackendChoice::Null);
    open(7);
  }

  void TearDown() override {
    Engine::instance().reset();
    resources::releaseUnused();
    system.reset();
    renderer.reset();
    audio.reset();
    clearRenderContent();
    lh::truck::ControlsLinks::reset();
  }

  // A fresh copy of the scene replacing the last, with the engine's generator seeded first, so
  // the drawn schedule follows the seed. The cab's inside is shown, as from the cab view: the
  // wipers sweep only where they can be seen.
  void open(std::uint32_t seed) {
    Random::seed(seed);
    Time::timeScale(1);
    const std::string file = std::string(LONGHAUL_ASSETS_DIR) + "/scenes/Main.json";
    ObjectReader reader(file, [](const std::string& path) -> const GameObject& {
      return *resources::require(path);
    });
    auto holder = std::make_unique<GameObject>("Main");
    int index = 0;
    for (const nlohmann::json& entry : weatherEntries())
      reader.buildInto(*holder, entry, "/objects/" + std::to_string(index++));
    reader.resolveReferences(*holder);
    auto built = std::make_unique<Scene>("Main");
    built->adoptChildrenOf(std::move(holder));
    Engine::instance().loadScene(std::move(built));
    frames(1);
    kora = component<WeatherKora>("Assets/Weather");
    ASSERT_NE(kora, nullptr);
    ASSERT_TRUE(kora->wipers);
    kora->wipers->parent()->setActive(true);
  }

  Scene& scene() { return Engine::instance().scene(); }
  GameObject* find(const std::string& path) { return scene().find(path); }
  template <class T>
  T* component(const std::string& path) {
    GameObject* object = find(path);
    return object ? object->getComponent<T>() : nullptr;
  }

  void frames(int count, double frameTime = kFrame) {
    for (int i = 0; i < count; ++i) Engine::instance().frame(frameTime);
  }
  // Plays on until `done` holds or `limit` seconds have passed; the seconds played.
  template <class Done>
  double playUntil(Done&& done, double limit, double frameTime = kFrame) {
    double played = 0;
    while (!done() && played < limit) {
      Engine::instance().frame(frameTime);
      played += frameTime;
    }
    return played;
  }

  const RainDesc& drawnRain() { return renderer->settings().rain; }
  const MaterialDesc& road() { return *renderer->material(kora->RoadMaterials.at(0)); }
  const MaterialDesc& drops() { return *renderer->material(kora->rainDrops); }
  SkyCycle& sky() { return *kora->sky; }
  RainEffect& rain() { return *kora->rainParticle; }
  Ligtning& lightning() { return *kora->ligtning; }
  GameObject& wiper(int number) { return *kora->wipers->find("Wiper" + std::to_string(number)); }
  AudioSource& motor() { return *kora->gameObject().getComponent<AudioSource>(); }

  // Starts a shower now with this target, as the clock would at the end of a dry spell.
  void startShower(float target) {
    kora->intensity = target;
    kora->rainMinute = 0;
    playUntil([&] { return kora->startRain; }, 3);
  }

  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;
  std::unique_ptr<AudioSystem> audio;
  WeatherKora* kora = nullptr;
};

}  // namespace weatherrig
