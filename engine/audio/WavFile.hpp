#pragma once
// Writes a clip as a 16-bit PCM WAV file, for listening to and measuring the made sounds.
#include <filesystem>

#include "engine/audio/AudioClip.hpp"

namespace velmora {

// False, with a logged line naming the file, when it cannot be written.
bool SaveWav(const AudioClip& clip, const std::filesystem::path& file);

}  // namespace velmora
