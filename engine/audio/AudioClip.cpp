/*
 * Makes clips and reads their samples. The release store to ready_ is the hand-over point: a
 * clip's channel count and buffer are written before it, and samples() touches the buffer only
 * once ready() has seen it.
 */
#include "engine/audio/AudioClip.hpp"

#include <cassert>
#include <stdexcept>

namespace velmora {

AudioClip::AudioClip(std::string name, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::make_shared<const std::vector<std::int16_t>>(std::move(samples))) {
    if (channels_ != 1 && channels_ != 2) {
        throw std::invalid_argument("audio clip '" + name_ + "': channels must be 1 or 2, not " + std::to_string(channels_));
    }
    if (samples_->size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("audio clip '" + name_ + "': a stereo clip needs an even number of samples");
    }
    ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name) : name_(std::move(name)) {}

std::span<const std::int16_t> AudioClip::samples() const {
    if (!ready()) return {};
    return *samples_;
}

float AudioClip::Sample(std::size_t frame, int channel) const {
    const std::size_t index = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    const std::span<const std::int16_t> all = samples();
    // A clip that is not ready has an empty span, so even frame 0 throws. In a stereo clip, frame
    // 3 of channel 1 is index 7.
    if (index >= all.size()) throw std::out_of_range("audio clip '" + name_ + "': no sample at frame " + std::to_string(frame));
    return all[index] / 32768.0f;
}

void AudioClip::Fill(const AudioClip& made) {
    assert(!ready() && made.ready());
    // Both fields must be set before ready_: another thread that sees true reads them without a
    // lock.
    channels_ = made.channels_;
    samples_ = made.samples_;
    ready_.store(true, std::memory_order_release);
}

}  // namespace velmora
