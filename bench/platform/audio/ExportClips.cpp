// Writes every clip of the library as a WAV file into a folder, with a line of measurements per
// clip, so a person can listen to the sounds outside the game:
//   audio_export_clips OUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SynthTools.h"
#include "platform/audio/WavFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  lh::ClipLibrary library;
  std::printf("%-14s %8s %7s %7s %s\n", "clip", "seconds", "peak", "rms", "loop seam step");
  for (const lh::ClipDescription& d : lh::ClipLibrary::catalogue()) {
    lh::ClipRef clip = library.get(d.name);
    auto s = clip->samples();
    std::string path = (folder / (std::string(d.name) + ".wav")).string();
    if (!lh::writeWav(path, *clip)) return 1;
    std::printf("%-14s %8.3f %7.3f %7.3f", clip->name().c_str(), clip->lengthSeconds(),
                lh::synth::peak(s), lh::synth::rms(s));
    if (d.loops) std::printf(" %.4f", std::abs(s.front() - s.back()));
    std::printf("\n");
  }
  return 0;
}
