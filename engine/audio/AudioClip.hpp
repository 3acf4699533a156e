#pragma once
// A sound held in memory: 16-bit PCM at 44100 Hz, mono or stereo (interleaved), with a name.
// Clips never change once made, so sources and the mixer share them by pointer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class AudioClip {
public:
    static constexpr int kFrequency = 44100;

    // `samples` are interleaved when `channels` is 2. Throws std::invalid_argument for a channel
    // count other than 1 or 2, or a stereo buffer with an odd number of samples.
    AudioClip(std::string name, int channels, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return kFrequency; }
    // Samples per channel.
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds.
    float length() const { return static_cast<float>(frameCount()) / kFrequency; }
    std::span<const std::int16_t> samples() const { return samples_; }
    // One channel's value at a frame, as -1..1.
    float Sample(std::size_t frame, int channel = 0) const;

private:
    std::string name_;
    int channels_;
    std::vector<std::int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace velmora
