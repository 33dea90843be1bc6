#pragma once
// The game's sounds, made in code. Each function returns mono samples at synth::kSampleRate in
// [-1, 1]. Loops are exactly periodic: the last sample leads into the first. The ClipLibrary
// makes each once; these are public for tests and for the export tool.
#include <cstdint>
#include <vector>

namespace lh {

struct EngineToneParams {
  float rpm = 600.0f;    // revolutions per minute of the six-cylinder four-stroke diesel
  float load = 0.0f;     // 0 idle or coasting, 1 full throttle pulling
  float seconds = 2.0f;  // loop length; rounded so that whole engine cycles fit
  std::uint64_t seed = 1;
};

// A seamless loop of the diesel at steady revolutions and load.
std::vector<float> synthEngineLoop(const EngineToneParams& params);
std::vector<float> synthEngineStart();  // starter cranking, the catch, a flare and settling
std::vector<float> synthEngineStop();   // fuel cut, running down, a last shudder

std::vector<float> synthHorn();  // two-tone air horn with an air-pressure attack
// Variant 0, 1, 2: the hiss of released air brakes, each with its own length and colour.
std::vector<float> synthAirBrake(int variant);
std::vector<float> synthBrakeRelease();
std::vector<float> synthRetarder();            // looping whine of the driveline retarder
std::vector<float> synthIndicator(bool tock);  // relay click: tick (on) or tock (off)
std::vector<float> synthStalkClick();
std::vector<float> synthReverseBeeper();       // loop: beep and pause, one second
std::vector<float> synthWiperMotor();          // loop: one back-and-forth sweep
std::vector<float> synthRain();                // loop
std::vector<float> synthThunder(int variant);  // 0: close crack and roll, 1: distant rumble
std::vector<float> synthMenuSong();            // loop: eight calm bars
std::vector<float> synthUiClick();

}  // namespace lh
