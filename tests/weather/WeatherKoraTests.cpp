// The rain cycle: the random schedule, the easing, what the intensity drives, tunnels, and the
// wipers at their stages.
#include <cmath>

#include "WeatherRig.h"
#include "platform/vehicle/VehicleController.h"
#include "truck/controls/ControlParts.h"

namespace weatherrig {
namespace {

TEST_F(Weather, SchedulesFollowTheSeedWithinTheirRangesAndRunDryShowerEasingDry) {
  for (std::uint32_t seed : {1u, 2u, 3u, 42u, 2026u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    open(seed);
    // Copied now, because the schedule is drawn again when the shower ends.
    const float rainMinute = kora->rainMinute, duration = kora->duration;
    const float target = kora->intensity;
    EXPECT_GE(rainMinute, 2.0f);
    EXPECT_LE(rainMinute, 4.0f);
    EXPECT_GE(duration, 2.0f);
    EXPECT_LE(duration, 5.0f);
    EXPECT_GE(target, 0.6f);
    EXPECT_LE(target, 1.0f);
    // Quarter-second frames: the clock still ticks once a second of game time.
    const double dry = playUntil([&] { return kora->startRain; }, 300, 0.25);
    // The clock counts whole seconds, so the start may be off by about a tick.
    EXPECT_NEAR(dry, rainMinute * 60.0, 1.5) << "the first shower after the drawn minutes";
    EXPECT_TRUE(find("Assets/Rain")->activeSelf());
    const double shower = playUntil([&] { return kora->stopRain; }, 400, 0.25);
    EXPECT_NEAR(shower, duration * 60.0, 1.5);
    // Even the shortest shower lasts 120 s, twelve time constants, so hardly anything of the gap
    // to the target is left.
    EXPECT_NEAR(kora->currentIntensity, target, 0.01) << "eased up to its target";
    EXPECT_NE(kora->rainMinute, rainMinute) << "the next spell is drawn as the shower ends";
    const double easing = playUntil([&] { return !kora->stopRain; }, 120, 0.25);
    // Down to 0.05 with a time constant of 10 s: ln(target / 0.05) * 10 s.
    EXPECT_NEAR(easing, std::log(target / 0.05) * 10.0, 1.0);
    // The fade does not run on towards zero: at 0.05 the intensity is set to exactly 0 and the
    // rain is hidden.
    EXPECT_EQ(kora->currentIntensity, 0.0f);
    EXPECT_FALSE(find("Assets/Rain")->activeSelf());
  }
}

TEST_F(Weather, IntensityEasesTowardsTheTargetWithATenSecondTimeConstant) {
  struct Case {
    float target;
    double seconds;
  };
  for (const Case& c : {Case{0.8f, 10}, Case{0.8f, 20}, Case{1.0f, 5}, Case{0.6f, 30}}) {
    SCOPED_TRACE(testing::Message() << c.target << " after " << c.seconds << " s");
    open(7);
    startShower(c.target);
    // Easing may already have begun when startShower returns, so the curve is reckoned from the
    // intensity found here and not from zero.
    const float at = kora->currentIntensity;
    frames(int(c.seconds * 60));
    // The gap to the target shrinks by e every 10 s: from 0 towards 0.8 that gives 0.8 - 0.8 *
    // 0.368, about 0.51, after 10 s.
    const float expected = c.target - (c.target - at) * float(std::exp(-c.seconds / 10.0));
    EXPECT_NEAR(kora->currentIntensity, expected, 0.01f);
    // The rain effect and the lightning are handed the same value in the same frame.
    EXPECT_FLOAT_EQ(rain().intensity, kora->currentIntensity);
    EXPECT_FLOAT_EQ(lightning().rainIntensity, kora->currentIntensity);
  }
}

TEST_F(Weather, IntensityDrivesSkyFogDropsAndRoadFromTheirDryValues) {
  const float coverage = kora->orjCoverage, brightness = kora->orjBrightness;
  const float fog = kora->orjFog;
  EXPECT_FLOAT_EQ(coverage, sky().cloudCoverage);
  EXPECT_FLOAT_EQ(fog, 1100.0f) << "the scene's dry fog end";
  // The calls follow one another without a reset, so each must start from the stored dry values.
  // Building on the last result, 0.25 and then 0.5 would raise the cloud coverage by 0.375 instead
  // of 0.25.
  for (float v : {0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(v);
    kora->SetRain(v);
    EXPECT_FLOAT_EQ(sky().cloudCoverage, coverage + v * 0.5f);
    EXPECT_FLOAT_EQ(sky().atmosphereBrightness, brightness - v * 0.5f);
    EXPECT_FLOAT_EQ(sky().atmosphereFogginess, v);
    EXPECT_FLOAT_EQ(sky().cloudSharpness, v);
    EXPECT_FLOAT_EQ(sky().cloudAttenuation, kora->orjAttenuation - v * 0.1f);
    EXPECT_FLOAT_EQ(sky().cloudBrightness, kora->orjCloudBrightness - v * 0.3f);
    // The fog end moves in from 1100 to 500 in a full shower.
    EXPECT_FLOAT_EQ(renderer->settings().fogEnd, fog - v * 600.0f);
    EXPECT_FLOAT_EQ(drops().color("_Color").a, v);
    // Full rain takes the gloss from 0.7 to 0.9 and the occlusion below from 0.5 to 0.2.
    EXPECT_FLOAT_EQ(road().getFloat("_GlossMapScale"), 0.7f + v * 0.2f);
    EXPECT_FLOAT_EQ(road().getFloat("_OcclusionStrength"), 0.5f - v * 0.3f);
  }
}

TEST_F(Weather, DryRoadIsSetOnCreationAndTheRoadIsTheWorldsRoadMaterial) {
  kora->SetRain(0);
  EXPECT_FLOAT_EQ(road().getFloat("_GlossMapScale"), 0.7f);
  EXPECT_FLOAT_EQ(road().getFloat("_OcclusionStrength"), 0.5f);
  EXPECT_EQ(kora->RoadMaterials.at(0), materialNamed("Road"));
}

TEST_F(Weather, ShowerShowsRainLightningAndWetGlassAndTheEndHidesThemAllBelowFivePercent) {
  startShower(0.8f);
  for (const char* path : {"Assets/Rain", "Assets/Rain/Ligtning", "Assets/Sky Dome/Lightning"})
    EXPECT_TRUE(find(path)->activeSelf()) << path;
  EXPECT_TRUE(kora->wipers->find("Rain")->activeSelf());
  EXPECT_TRUE(kora->wipers->find("Rain2")->activeSelf());
  // After 20 s the intensity is about 0.8 * (1 - e^-2) = 0.69, clear of the 0.5 asked for.
  frames(60 * 20);
  EXPECT_GT(drawnRain().intensity, 0.5f) << "the effect draws the shower";
  kora->duration = 0;  // the shower ends at the next tick
  playUntil([&] { return kora->stopRain; }, 3);
  // Stops the fade between 0.1 and the cut-off at 0.05, where everything must still be showing.
  playUntil([&] { return kora->currentIntensity < 0.1f; }, 60);
  EXPECT_TRUE(find("Assets/Rain")->activeSelf()) << "still raining lightly";
  // From 0.1 to 0.05 takes ln 2 * 10, about 7 s.
  playUntil([&] { return !kora->stopRain; }, 30);
  EXPECT_EQ(kora->currentIntensity, 0.0f);
  EXPECT_FLOAT_EQ(drops().color("_Color").a, 0.0f);
  for (const char* path : {"Assets/Rain", "Assets/Rain/Ligtning", "Assets/Sky Dome/Lightning"})
    EXPECT_FALSE(find(path)->activeSelf()) << path;
  EXPECT_FALSE(kora->wipers->find("Rain")->activeSelf());
  EXPECT_FALSE(kora->wipers->find("Rain2")->activeSelf());
  // What is drawn follows a frame after the effect is hidden.
  frames(1);
  EXPECT_EQ(drawnRain().intensity, 0.0f);
}

TEST_F(Weather, ClockStandsStillWhileTheGameIsPaused) {
  kora->rainMinute = 0.05f;  // three seconds
  Time::timeScale(0);
  // Ten seconds of frames, over three times the wait that is left, so a clock that ignored the
  // time scale would have started the shower.
  frames(60 * 10);
  EXPECT_FALSE(kora->startRain);
  // Put back to 1, or the wait below would see no game time pass.
  Time::timeScale(1);
  playUntil([&] { return kora->startRain; }, 5);
  EXPECT_TRUE(kora->startRain);
}

// A tunnel switches the rain effect off on the way in and on on the way out; the shower itself
// goes on, so what is drawn on the way out is the shower of that moment.
TEST_F(Weather, TunnelsKeepTheRainOutWhateverTheShowerDoesInside) {
  // The flags say what the shower does before and inside the tunnel; rainOnExit is what must be
  // drawn and heard once out again.
  struct Case {
    const char* name;
    bool rainingOnEntry;
    bool showerStartsInside;
    bool showerEndsInside;
    bool rainOnExit;
  };
  const Case cases[] = {
      {"through a shower", true, false, false, true},
      {"dry in, the shower starts inside", false, true, false, true},
      {"wet in, the shower ends inside", true, false, true, false},
      {"dry through", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(7);
    if (c.rainingOnEntry) startShower(1.0f);
    frames(120);
    // Does by hand what a tunnel zone does to the effect, so the rig needs no tunnel.
    rain().enabled(false);  // into the tunnel
    frames(2);
    EXPECT_EQ(drawnRain().intensity, 0.0f);
    EXPECT_FALSE(find("Assets/Rain")->getComponent<AudioSource>()->isPlaying());
    if (c.showerStartsInside) startShower(1.0f);
    if (c.showerEndsInside) {
      // Ends the shower at the next tick. The second wait covers the whole fade, about 30 s from
      // full strength, so the truck comes out into dry weather.
      kora->duration = 0;
      playUntil([&] { return kora->stopRain; }, 3);
      playUntil([&] { return !kora->stopRain; }, 60);
    }
    frames(120);
    EXPECT_EQ(drawnRain().intensity, 0.0f) << "no rain in the tunnel";
    rain().enabled(true);  // out again
    frames(2);
    EXPECT_EQ(drawnRain().intensity > 0.0f, c.rainOnExit);
    EXPECT_EQ(find("Assets/Rain")->getComponent<AudioSource>()->isPlaying(), c.rainOnExit);
    if (c.rainOnExit) {
      // The intensity went on easing while the effect was off; it has to show the present value,
      // not the one from the way in.
      EXPECT_FLOAT_EQ(drawnRain().intensity, kora->currentIntensity);
    }
  }
}

// The button's stage as the clock sees it at each tick, and what the wipers do.
TEST_F(Weather, WipersFollowTheButtonStageAtTheNextTick) {
  struct Step {
    int stage;
    bool running;
    float speed;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"off, slow, fast, off", {{0, false, 0}, {1, true, 0.7f}, {2, true, 1.0f}, {0, false, 0}}},
      {"off, fast within one tick, off", {{2, true, 1.0f}, {0, false, 0}}},
      {"slow, off, slow again", {{1, true, 0.7f}, {0, false, 0}, {1, true, 0.7f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(7);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(testing::Message() << "stage " << step.stage);
      lh::truck::ControlsLinks::current().wiperSpeed(step.stage);
      // At the slow stage this is up to 1 s for the tick and 1.2 / 0.7 = 1.71 s for the stroke,
      // 2.71 s in all, so three seconds are enough.
      frames(60 * 3);  // a tick, then the stroke under way or the last one finished
      EXPECT_EQ(motor().isPlaying(), step.running);
      EXPECT_EQ(wiper(1).activeSelf(), step.running);
      EXPECT_EQ(wiper(2).activeSelf(), step.running);
      // Speed and pitch matter only while the wipers run; with them off, the values last set may
      // stay.
      if (!step.running) continue;
      EXPECT_FLOAT_EQ(motor().pitch, step.speed);
      EXPECT_FLOAT_EQ(kora->anmtr1->speed, step.speed);
      EXPECT_FLOAT_EQ(kora->anmtr2->speed, step.speed);
    }
  }
}

TEST_F(Weather, WiperStagesSweepFiftyAndThirtyFiveTimesAMinute) {
  struct Case {
    int stage;
    double strokeSeconds;
  };
  // A stroke takes 1.2 s at speed 1. At 0.7 it takes 1.71 s, which makes 35 a minute against 50.
  for (const Case& c : {Case{1, 1.2 / 0.7}, Case{2, 1.2}}) {
    SCOPED_TRACE(c.stage);
    open(7);
    int strokes = 0;
    lh::truck::ControlsLinks::current().wiperSpeed(c.stage);
    playUntil([&] { return wiper(1).activeSelf(); }, 2);
    kora->anmtr1->onStrokeEnd = [&] { ++strokes; };
    frames(60 * 60);
    // One stroke either way is allowed, since the minute need not begin or end with a whole
    // stroke.
    EXPECT_NEAR(strokes, 60.0 / c.strokeSeconds, 1.0);
  }
}

TEST_F(Weather, WipersSwitchedOffMidStrokeFinishItAndTheMotorStopsAtOnce) {
  lh::truck::ControlsLinks::current().wiperSpeed(2);
  playUntil([&] { return wiper(1).activeSelf(); }, 2);
  frames(60 * 2);
  lh::truck::ControlsLinks::current().wiperSpeed(0);
  // This flag drops when the clock's tick takes up the new stage, so the phase read next is the
  // one at the moment of switching off.
  playUntil([&] { return !kora->isWiperSet1; }, 2);
  const float phase = kora->anmtr1->phase();
  EXPECT_FALSE(motor().isPlaying()) << "the motor stops with the switch";
  ASSERT_GT(phase, 0.0f) << "caught mid-stroke";
  EXPECT_TRUE(wiper(1).activeSelf()) << "the arms are still on their way";
  EXPECT_TRUE(wiper(2).activeSelf());
  const double rest = playUntil([&] { return !wiper(1).activeSelf(); }, 2);
  // The phase runs from 0 to 1 over a stroke: caught at 0.25, the arms need 0.75 * 1.2 = 0.9 s
  // more.
  EXPECT_NEAR(rest, (1.0f - phase) * 1.2, 2 * kFrame) << "the rest of the stroke, at full speed";
  EXPECT_FALSE(wiper(2).activeSelf()) << "both park at the end of the same stroke";
  EXPECT_NEAR(kora->anmtr1->currentAngle(), 0.0f, 1e-3f) << "parked at rest";
}

TEST_F(Weather, WipersSwitchedBackOnWithinTheirLastStrokeKeepRunning) {
  lh::truck::ControlsLinks::current().wiperSpeed(1);
  playUntil([&] { return wiper(1).activeSelf(); }, 2);
  lh::truck::ControlsLinks::current().wiperSpeed(0);
  playUntil([&] { return !kora->isWiperSet; }, 2);
  // Sent right after the tick that switched off. The slow stroke outlasts the second until the
  // next tick, so the arms can still be moving when the new stage is taken up.
  lh::truck::ControlsLinks::current().wiperSpeed(1);
  playUntil([&] { return kora->isWiperSet; }, 2);
  // Longer than two slow strokes, so a parking left over from the switch-off would have hidden the
  // arms by now.
  frames(60 * 5);
  EXPECT_TRUE(wiper(1).activeSelf());
  EXPECT_TRUE(motor().isPlaying());
}

TEST_F(Weather, AnotherTruckGetsTheWipersAtTheChosenStageAndTheShowersWetGlass) {
  startShower(1.0f);
  lh::truck::ControlsLinks::current().wiperSpeed(1);
  playUntil([&] { return kora->isWiperSet; }, 2);
  // Kept only to compare addresses later; the truck it belongs to is destroyed below, so it must
  // not be read through.
  GameObject* old = kora->wipers.get();
  GameObject& renault = lh::truck::findPlayerVehicle(scene())->gameObject();
  GameObject* next = resources::instantiate("Truck/Volvo");
  next->setParent(find("Truck"));
  destroy(renault);
  // Lets the destruction take effect, so that SetWipers looks among the trucks with only the new
  // one left.
  frames(1);
  kora->SetWipers();
  ASSERT_TRUE(kora->wipers);
  EXPECT_NE(kora->wipers.get(), old);
  // The new glass is wet as soon as SetWipers returns, before any tick, because the shower is
  // still on.
  EXPECT_TRUE(kora->wipers->find("Rain")->activeSelf());
  // The button is not pressed again: the stage chosen for the old truck has to carry over.
  playUntil([&] { return kora->isWiperSet; }, 2);
  EXPECT_TRUE(wiper(1).activeSelf());
}

}  // namespace
}  // namespace weatherrig
