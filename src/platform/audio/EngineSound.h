#pragma once
// The diesel's running sound is two loops played together: one recorded at idle without load and
// one at mid revolutions under full load. Their pitches follow the revolutions and the load moves
// the mix from one to the other, so both the pitch and the timbre follow the engine.
namespace lh {

// Revolutions the two loops were made at (their pitch 1).
inline constexpr float kEngineIdleClipRpm = 600.0f;
inline constexpr float kEngineLoadClipRpm = 1500.0f;

struct EngineSoundSettings {
  float idleRpm = 600.0f;    // the running engine never turns slower
  float ratedRpm = 2200.0f;  // full power; the loaded loop dominates up here even off the throttle
};

// Pitch and volume (0 to 1) of each loop.
struct EngineSoundMix {
  float idlePitch = 0.0f;
  float idleVolume = 0.0f;
  float loadPitch = 0.0f;
  float loadVolume = 0.0f;
};

// The mix for `rpm` (0 when stopped) and `load` (throttle, 0 to 1). Below idle the sound fades
// away with the revolutions, so an engine running down after a stop falls silent by itself.
EngineSoundMix engineSoundMix(float rpm, float load, const EngineSoundSettings& settings = {});

}  // namespace lh
