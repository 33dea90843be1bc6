// Lightning: when strikes come, the flash, the bolts in front of the camera and the thunder.
#include <cmath>
#include <vector>

#include "WeatherRig.h"
#include "platform/core/Transform.h"

namespace weatherrig {
namespace {

// A shower at this intensity from now on, with the lightning shown.
void holdRain(WeatherKora& kora, float intensity) {
  kora.intensity = intensity;
  // Target and current intensity are set alike, which leaves nothing to ease: the strikes are
  // timed at a steady strength from the first frame.
  kora.currentIntensity = intensity;
  // No dry minutes remain, so the clock starts the shower at its next tick.
  kora.rainMinute = 0;
  kora.SetRain(intensity);
}

// Both lists hold beginnings only, in the order they came, to the nearest frame.
struct Timeline {
  std::vector<double> flashes;  // seconds after the rain began when a flash began
  std::vector<double> thunders;
};

class Lightning : public Weather {
 protected:
  void SetUp() override {
    // Three plain views stand for the cab, orbit and trackside views.
    VehicleCamera::viewFactory() = [] {
      std::vector<std::unique_ptr<VehicleCameraView>> views;
      for (int i = 0; i < 3; ++i) views.push_back(std::make_unique<VehicleFollowView>());
      return views;
    };
    Weather::SetUp();
  }
  void TearDown() override {
    Weather::TearDown();
    VehicleCamera::viewFactory() = nullptr;
  }

  // Starts a shower, waits until the lightning is active and only then begins to count time. A
  // flash or thunder is noted on the frame where its state turns from off to on, so a thunder that
  // began while another still played would not be counted.
  Timeline record(float intensity, double seconds) {
    holdRain(*kora, intensity);
    playUntil([&] { return lightning().isActiveAndEnabled(); }, 3);
    Timeline timeline;
    bool flashing = false, sounding = false;
    for (double t = 0; t < seconds; t += kFrame) {
      frames(1);
      if (lightning().striking && !flashing) timeline.flashes.push_back(t);
      // audio1 is tested first because it may not be set yet.
      const bool nowSounding = lightning().audio1 && lightning().audio1->isPlaying();
      if (nowSounding && !sounding) timeline.thunders.push_back(t);
      flashing = lightning().striking;
      sounding = nowSounding;
    }
    return timeline;
  }
};

TEST_F(Lightning, StrikesComeNineSecondsInThenEverySeventeenToTwentySixWithThunderThreeLater) {
  for (std::uint32_t seed : {3u, 11u, 99u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    open(seed);
    const Timeline t = record(1.0f, 150);
    // Even with the longest gaps the fifth flash comes at 9 + 4 * 26 = 113 s, well within the 150
    // recorded.
    ASSERT_GE(t.flashes.size(), 5u);
    EXPECT_NEAR(t.flashes[0], 9.0, 0.1) << "counting from 6 to 15";
    for (std::size_t i = 1; i < t.flashes.size(); ++i) {
      const double interval = t.flashes[i] - t.flashes[i - 1];
      EXPECT_GE(interval, 17.0 - 0.1);
      EXPECT_LE(interval, 26.0 + 0.1);
      EXPECT_NEAR(interval, std::round(interval), 0.05) << "whole seconds of the counter";
    }
    // The last flash may fall less than 3 s before the recording ends, so its thunder may be
    // absent. The loop below leaves it out for the same reason.
    ASSERT_GE(t.thunders.size(), t.flashes.size() - 1);
    for (std::size_t i = 0; i + 1 < t.flashes.size(); ++i)
      EXPECT_NEAR(t.thunders[i] - t.flashes[i], 3.0, 0.1) << "thunder " << i;
  }
}

TEST_F(Lightning, LightRainBringsNoFlashButTheThunderStillRolls) {
  const Timeline t = record(0.4f, 60);
  EXPECT_TRUE(t.flashes.empty());
  // The first thunder is due at 9 + 3 = 12 s and the second at 38 s at the latest, so a minute
  // holds at least two.
  EXPECT_GE(t.thunders.size(), 2u);
}

TEST_F(Lightning, ThunderIsMuffledFromTheCabView) {
  for (auto [view, volume] : {std::pair{0, 0.2f}, std::pair{1, 1.0f}, std::pair{2, 1.0f}}) {
    SCOPED_TRACE(view);
    open(5);
    lightning().cc = component<VehicleCamera>("Main Camera");
    ASSERT_TRUE(lightning().cc);
    lightning().cc->switchToView(view);
    // The first thunder comes about 12 s in, so 14 s is just enough to hear it.
    const Timeline t = record(1.0f, 14);
    ASSERT_FALSE(t.thunders.empty());
    EXPECT_FLOAT_EQ(lightning().audio1->volume, volume);
  }
}

TEST_F(Lightning, FlashKeepsTheSkyAtTwoMostFramesAndShowsBoltsInFrontOfTheCamera) {
  GameObject& camera = *find("Main Camera");
  // Turned away from zero, so bolts placed around a fixed world direction would not pass for bolts
  // in front of the camera.
  camera.transform().setEulerAngles({0, 120, 0});
  holdRain(*kora, 1.0f);
  playUntil([&] { return lightning().striking; }, 15);
  ASSERT_TRUE(lightning().striking);
  int bright = 0, frameCount = 0, bolt1 = 0, bolt2 = 0;
  // A flash should last about 60 frames; the limit of 120 keeps one that never ends from hanging
  // the test.
  while (lightning().striking && frameCount < 120) {
    frames(1);
    ++frameCount;
    if (sky().atmosphereBrightness == 2.0f) ++bright;
    if (find("Assets/Sky Dome/Lightning/1")->activeSelf()) ++bolt1;
    if (find("Assets/Sky Dome/Lightning/2")->activeSelf()) ++bolt2;
  }
  EXPECT_NEAR(frameCount, 60, 2) << "one second of flash";
  // The shares are loose because the flicker is random: of 60 frames about 54 are bright, 24 show
  // the first bolt and 18 the second.
  EXPECT_NEAR(double(bright) / frameCount, 0.9, 0.1);
  EXPECT_NEAR(double(bolt1) / frameCount, 0.4, 0.15);
  EXPECT_NEAR(double(bolt2) / frameCount, 0.3, 0.15);
  const float yaw = find("Assets/Sky Dome/Lightning")->transform().eulerAngles().y;
  // The remainder folds the difference into -180 to 180 degrees, so a yaw of -250 counts as 10
  // degrees off and not 370.
  const float off = std::remainder(yaw - 120.0f, 360.0f);
  EXPECT_LE(std::abs(off), 50.0f + 1e-3f) << "within 50 degrees of where the camera looks";
  frames(1);
  EXPECT_FALSE(find("Assets/Sky Dome/Lightning/1")->activeSelf()) << "restored after the flash";
  EXPECT_FALSE(find("Assets/Rain/Ligtning")->getComponent<Light>()->enabled());
}

TEST_F(Lightning, RainEndingDuringAFlashPutsOutLightAndBoltsAndTheDrySkyBack) {
  holdRain(*kora, 1.0f);
  playUntil([&] { return lightning().striking; }, 15);
  ASSERT_TRUE(lightning().striking);
  // A few frames into the flash, far from its own end after a second, so what goes out below is
  // put out by the rain ending.
  frames(3);
  kora->SetRain(0);  // the shower has eased out
  frames(1);
  EXPECT_FALSE(find("Assets/Rain/Ligtning")->activeSelf());
  EXPECT_FALSE(lightning().striking);
  EXPECT_FALSE(find("Assets/Sky Dome/Lightning/1")->activeSelf());
  EXPECT_FALSE(find("Assets/Sky Dome/Lightning/2")->activeSelf());
  EXPECT_FALSE(find("Assets/Rain/Ligtning")->getComponent<Light>()->enabled());
  EXPECT_FLOAT_EQ(sky().atmosphereBrightness, kora->orjBrightness);
}

TEST_F(Lightning, CounterCarriesOverFromOneShowerToTheNext) {
  holdRain(*kora, 1.0f);
  playUntil([&] { return lightning().isActiveAndEnabled(); }, 3);
  frames(60 * 4);
  const float counted = lightning().lastStrike;
  kora->SetRain(0);  // dry again, as at the end of a shower
  kora->startRain = false;
  // A hundred dry minutes keep the schedule from starting a shower of its own during the wait.
  kora->rainMinute = 100;
  // Thirty seconds is longer than the longest gap between strikes, so a counter that ran on while
  // hidden would be seen.
  frames(60 * 30);
  EXPECT_FLOAT_EQ(lightning().lastStrike, counted) << "no counting while hidden";
  holdRain(*kora, 1.0f);
  playUntil([&] { return lightning().isActiveAndEnabled(); }, 3);
  // Two and a half seconds hold two whole counts, with half a second of room before a third.
  frames(60 * 2 + 30);
  EXPECT_FLOAT_EQ(lightning().lastStrike, counted + 2);
}

}  // namespace
}  // namespace weatherrig
