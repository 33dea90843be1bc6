#pragma once
// 16-bit mono WAV files, for listening to clips outside the game and for checking renders.
#include <string>

#include "platform/audio/AudioClip.h"

namespace lh {

// Writes the clip; false (and a logged reason naming the path) when the file cannot be written.
bool writeWav(const std::string& path, const AudioClip& clip);

// Reads a 16-bit PCM WAV (mono, or the first channel of a multi-channel file); nullptr and a
// logged reason when the file is missing or in another format.
ClipRef readWav(const std::string& path);

}  // namespace lh
