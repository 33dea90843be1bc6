// How the two engine loops are mixed from revolutions and load.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/EngineSound.h"

namespace lh {
namespace {

// Each loop is sped up by the ratio to its own clip's revolutions, so it plays at pitch 1 when the
// engine turns at that speed.
TEST(EngineSoundMix, PitchFollowsRevolutionsForBothLoops) {
  for (float rpm : {600.0f, 900.0f, 1500.0f, 2200.0f}) {
    EngineSoundMix mix = engineSoundMix(rpm, 0.5f);
    EXPECT_FLOAT_EQ(mix.idlePitch, rpm / kEngineIdleClipRpm);
    EXPECT_FLOAT_EQ(mix.loadPitch, rpm / kEngineLoadClipRpm);
  }
}

TEST(EngineSoundMix, LoadMovesTheMixFromTheIdleLoopToTheLoadedOne) {
  struct Case {
    float rpm, load;
    float idleShare;  // idle volume over the total, as powers
  };
  // At 2200 rpm without load the share is already half: revolutions alone bring in the loaded
  // loop. A stopped engine is left out, since both volumes are zero there and the share would be 0
  // / 0.
  for (Case c : {Case{600, 0, 1.0f}, Case{600, 1, 0.0f}, Case{600, 0.5f, 0.5f}, Case{2200, 0, 0.5f},
                 Case{2200, 1, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.rpm) + " rpm, load " + std::to_string(c.load));
    EngineSoundMix mix = engineSoundMix(c.rpm, c.load);
    float idle = mix.idleVolume * mix.idleVolume, loaded = mix.loadVolume * mix.loadVolume;
    EXPECT_NEAR(idle / (idle + loaded), c.idleShare, 1e-3f);
  }
}

TEST(EngineSoundMix, PullingIsLouderThanIdlingAndAStoppedEngineIsSilent) {
  auto power = [](const EngineSoundMix& m) {
    return m.idleVolume * m.idleVolume + m.loadVolume * m.loadVolume;
  };
  EXPECT_GT(power(engineSoundMix(1200, 1)), power(engineSoundMix(1200, 0)) * 1.5f);
  EXPECT_EQ(power(engineSoundMix(0, 1)), 0.0f);
  // At a quarter of 600 rpm the power must be below a quarter, meaning less than half the volume.
  EXPECT_LT(power(engineSoundMix(150, 0)), power(engineSoundMix(600, 0)) * 0.25f)
      << "running down fades out";
  EXPECT_LE(power(engineSoundMix(5000, 3)), 1.0f + 1e-5f) << "inputs out of range stay bounded";
}

}  // namespace
}  // namespace lh
