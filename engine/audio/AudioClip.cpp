#include "engine/audio/AudioClip.hpp"

#include <stdexcept>

namespace velmora {

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) {
        throw std::invalid_argument("audio clip '" + name_ + "': channels must be 1 or 2, not " + std::to_string(channels_));
    }
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("audio clip '" + name_ + "': a stereo clip needs an even number of samples");
    }
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    return samples_.at(frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)) / 32768.0f;
}

}  // namespace velmora
