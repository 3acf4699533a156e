/*
 * Writes an audio clip to disk as an uncompressed 16-bit WAV file, a header followed by the
 * samples, with every number going through Put, and reports failure by logging it and returning
 * false.
 */
#include "engine/audio/WavFile.hpp"

#include <cstdint>
#include <fstream>

#include "engine/core/Log.hpp"

namespace velmora {
namespace {

void Put(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));  // little-endian
}

}  // namespace

bool SaveWav(const AudioClip& clip, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("audio: cannot write ", file.string());
        return false;
    }
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 counts the rest of the 44-byte header.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);  // format chunk size
    Put(out, 1, 2);   // PCM
    Put(out, channels, 2);
    Put(out, AudioClip::kFrequency, 4);
    Put(out, AudioClip::kFrequency * channels * 2, 4);  // bytes per second
    Put(out, channels * 2, 2);                          // bytes per frame
    Put(out, 16, 2);                                    // bits per sample
    out.write("data", 4);
    Put(out, dataBytes, 4);
    // Going through the unsigned type keeps the bit pattern of negative samples: -2 becomes 0xFFFE
    // and is stored as FE FF.
    for (std::int16_t sample : clip.samples()) Put(out, static_cast<std::uint16_t>(sample), 2);
    if (!out) {
        Log::Error("audio: writing ", file.string(), " failed");
        return false;
    }
    return true;
}

}  // namespace velmora
