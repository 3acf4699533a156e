#pragma once
// A sound held in memory: 16-bit PCM at 44100 Hz, mono or stereo (interleaved), with a name.
// A clip is either made whole at once, or handed out by the clip library before its samples
// exist and filled in once, from a worker thread, when they are ready. Until then it is a
// silent clip of length 0 that says it is not ready; after that it never changes, so
// sources and the mixer share clips by pointer.
#include <atomic>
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
    // A clip whose samples come later, through Fill.
    explicit AudioClip(std::string name);

    const std::string& name() const { return name_; }
    // The samples are there; a clip made whole is ready from the start.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    int channels() const { return ready() ? channels_ : 1; }
    int frequency() const { return kFrequency; }
    // Samples per channel; 0 while not ready.
    std::size_t frameCount() const { return ready() ? samples_->size() / static_cast<std::size_t>(channels_) : 0; }
    // Seconds.
    float length() const { return static_cast<float>(frameCount()) / kFrequency; }
    std::span<const std::int16_t> samples() const;
    // One channel's value at a frame, as -1..1.
    float Sample(std::size_t frame, int channel = 0) const;

    // Takes over the samples of `made` (shared, not copied). Only for a clip made with the
    // name-only constructor, and only once; safe while other threads ask ready().
    void Fill(const AudioClip& made);

private:
    std::string name_;
    int channels_ = 1;
    std::shared_ptr<const std::vector<std::int16_t>> samples_;
    std::atomic<bool> ready_{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace velmora
